#include "Memo.h"

#include "NativeControl.h"

namespace quillane {
namespace {

// Long lines run on to the right under the horizontal scroll bar, so each line stays one line.
constexpr DWORD kMemoStyle = WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                             ES_AUTOVSCROLL | ES_WANTRETURN;

// The edit control keeps lines apart with CR LF; the layer's texts use LF.
std::wstring WithCrLf(std::u16string_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\n') result += L'\r';
    result += static_cast<wchar_t>(c);
  }
  return result;
}

std::u16string WithLf(std::wstring_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
      result += static_cast<char16_t>(text[i]);
  return result;
}

int LastLineLength(HWND memo) {
  const LRESULT lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
  const LRESULT start = SendMessageW(memo, EM_LINEINDEX, lines - 1, 0);
  return static_cast<int>(SendMessageW(memo, EM_LINELENGTH, start, 0));
}

}  // namespace

TMemo::TMemo(TWinControl* parent)
    : TControl(parent,
               new TNativeControl(CreateChildWindow(parent, L"EDIT", kMemoStyle, WS_EX_CLIENTEDGE)),
               true) {
  SendMessageW(Native().window, EM_SETLIMITTEXT, 0, 0);  // no limit beyond memory
}

void TMemo::AppendLine(std::u16string_view line) {
  const HWND memo = Native().window;
  const int end = GetWindowTextLengthW(memo);
  // A final empty line is where the next line goes, as in a list of lines.
  const std::wstring text = (LastLineLength(memo) == 0 ? L"" : L"\r\n") + WithCrLf(line) + L"\r\n";
  SendMessageW(memo, EM_SETSEL, end, end);
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool TMemo::LineInView(int line) const {
  const HWND memo = Native().window;
  const LRESULT start = SendMessageW(memo, EM_LINEINDEX, line, 0);
  if (start < 0) return false;
  const LRESULT at = SendMessageW(memo, EM_POSFROMCHAR, start, 0);
  RECT shown{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  const HDC dc = GetDC(memo);
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(memo, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(memo, dc);
  const int top = static_cast<short>(HIWORD(at));
  return at != -1 && top >= shown.top && top + metrics.tmHeight <= shown.bottom;
}

std::vector<std::u16string> TMemo::Lines() const {
  std::vector<std::u16string> lines;
  const std::u16string text = Text();
  size_t start = 0;
  for (size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

int TMemo::LineCount() const {
  const HWND memo = Native().window;
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  return LastLineLength(memo) == 0 ? lines - 1 : lines;
}

std::u16string TMemo::Text() const { return WithLf(WindowText(Native().window)); }

void TMemo::SetText(std::u16string_view text) {
  SetWindowTextW(Native().window, WithCrLf(text).c_str());
}

bool TMemo::ReadOnly() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & ES_READONLY) != 0;
}

bool TMemo::WordWrap() const {
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
}

bool TMemo::BreaksLine(char16_t c) {
  // The edit control ends a line at CR LF, and where it detects them, at a lone CR or LF.
  return c == u'\r' || c == u'\n';
}

}  // namespace quillane
