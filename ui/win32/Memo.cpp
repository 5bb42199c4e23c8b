/*
 * Wraps the system's multi-line edit control as a list of lines, with a context menu and double
 * clicks that know their line. The text is kept in the control with CR LF and converted on the way
 * in and out. MemoProc catches the two mouse and menu messages, finds the line and calls the
 * program's handlers. The menu is built afresh from MenuEntries whenever it is shown, listed or
 * chosen from, so these agree on items and order.
 */
#include "Memo.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "NativeControl.h"

namespace quillane {
namespace {

// Long lines run on to the right under the horizontal scroll bar, so each line stays one line.
constexpr DWORD kMemoStyle = WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                             ES_AUTOVSCROLL | ES_WANTRETURN;

// The edit control keeps lines apart with CR LF; the layer's texts use LF.
std::wstring WithCrLf(std::u16string_view text) {
  // "a\nb" becomes "a\r\nb". A CR goes before each LF, so the text should come with LF alone.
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
  // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
      result += static_cast<char16_t>(text[i]);
  return result;
}

int LastLineLength(HWND memo) {
  const LRESULT lines = SendMessageW(memo, EM_GETLINECOUNT, 0, 0);
  // EM_LINELENGTH wants a character's index, not a line number, so the line's start is looked up
  // first.
  const LRESULT start = SendMessageW(memo, EM_LINEINDEX, lines - 1, 0);
  return static_cast<int>(SendMessageW(memo, EM_LINELENGTH, start, 0));
}

int LineHeight(HWND memo) {
  const HDC dc = GetDC(memo);
  // A fresh device context has the system font selected, so the memo's own must be chosen before
  // measuring.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(memo, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(memo, dc);
  // At least 1, because LineAtPoint divides by it.
  return std::max(1, static_cast<int>(metrics.tmHeight));
}

// The line shown at `point` of the client area, the last one below the text.
int LineAtPoint(HWND memo, POINT point) {
  RECT shown{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  const int first = static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  const int row = static_cast<int>(point.y - shown.top) / LineHeight(memo);
  return std::clamp(first + row, 0, lines - 1);
}

// An item of the context menu: the edit control's own, then the program's.
struct MenuEntry {
  std::wstring caption;  // with its access key; empty for a separator
  bool enabled = true;
  std::function<void()> run;
};

// The edit items of the system's edit control, in the window's language.
std::vector<MenuEntry> EditEntries(HWND memo) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selection = start != end;
  const bool editable = (GetWindowLongPtrW(memo, GWL_STYLE) & ES_READONLY) == 0;
  const int length = GetWindowTextLengthW(memo);
  // Captures by value, since the returned function runs after EditEntries has ended.
  const auto send = [memo](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return [=] { SendMessageW(memo, message, wParam, lParam); };
  };
  // The empty entries are separators. Cutting and deleting need a selection in an editable memo,
  // copying just a selection, and selecting all is greyed when the text is empty or already
  // selected whole.
  return {{L"撤消(&U)", SendMessageW(memo, EM_CANUNDO, 0, 0) != 0, send(WM_UNDO)},
          {},
          {L"剪切(&T)", selection && editable, send(WM_CUT)},
          {L"复制(&C)", selection, send(WM_COPY)},
          {L"粘贴(&P)", editable && IsClipboardFormatAvailable(CF_UNICODETEXT), send(WM_PASTE)},
          {L"删除(&D)", selection && editable, send(WM_CLEAR)},
          {},
          {L"全选(&A)", length > 0 && !(start == 0 && static_cast<int>(end) == length),
           send(EM_SETSEL, 0, -1)}};
}

std::vector<MenuEntry> MenuEntries(TMemo& memo, int line) {
  std::vector<MenuEntry> entries = EditEntries(memo.Native().window);
  std::vector<TMenuItem> items = memo.OnLineMenu ? memo.OnLineMenu(line) : std::vector<TMenuItem>();
  // The separator is added only if the program has items for this line.
  if (!items.empty()) entries.push_back({});
  for (TMenuItem& item : items)
    entries.push_back({WideText(item.Caption), item.Enabled, std::move(item.OnClick)});
  return entries;
}

// A caption as the user reads it: without its access key.
std::u16string PlainCaption(const std::wstring& caption) {
  std::wstring plain = caption;
  // "复制(&C)" becomes "复制", the bracket being cut off to the end; "&Open" has no bracket and just
  // loses its '&'.
  if (const size_t key = plain.rfind(L"(&"); key != std::wstring::npos) plain.erase(key);
  std::erase(plain, L'&');
  return LayerText(plain);
}

void ShowContextMenu(TMemo& memo, LPARAM where) {
  const HWND window = memo.Native().window;
  // The halves are signed: a screen left of or above the main one has negative coordinates.
  POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  int line = 0;
  if (where == -1) {  // from the keyboard: at the caret
    DWORD caret = 0;
    // The end of the selection is taken as the caret.
    SendMessageW(window, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    line = static_cast<int>(SendMessageW(window, EM_LINEFROMCHAR, caret, 0));
    const LRESULT at = SendMessageW(window, EM_POSFROMCHAR, caret, 0);
    point = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ClientToScreen(window, &point);
  } else {
    POINT client = point;
    ScreenToClient(window, &client);
    line = LineAtPoint(window, client);
  }
  std::vector<MenuEntry> entries = MenuEntries(memo, line);
  const HMENU menu = CreatePopupMenu();
  // Identifiers start at 1 because TrackPopupMenu returns 0 when nothing is chosen. Separators
  // take a number as well, so an identifier less one is the entry's index.
  for (size_t i = 0; i < entries.size(); ++i)
    AppendMenuW(menu,
                entries[i].caption.empty() ? MF_SEPARATOR
                : entries[i].enabled       ? MF_STRING
                                           : MF_STRING | MF_GRAYED,
                i + 1, entries[i].caption.c_str());
  SetFocus(window);
  // TPM_RETURNCMD gives back the choice instead of sending WM_COMMAND, so the entry can be run
  // after the menu is destroyed.
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                                    point.y, 0, window, nullptr);
  DestroyMenu(menu);
  if (chosen > 0 && entries[static_cast<size_t>(chosen - 1)].run)
    entries[static_cast<size_t>(chosen - 1)].run();
}

// The edit control's own menu has no room for the program's items: the memo shows its own.
LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
  // The constructor passes the memo's address as the subclass data, so the object must not move
  // while its window lives.
  TMemo& memo = *reinterpret_cast<TMemo*>(data);
  switch (message) {
    case WM_CONTEXTMENU:
      ShowContextMenu(memo, lParam);
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The edit control acts first, so its own selecting is done when the program's handler runs.
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      if (memo.OnLineDoubleClick)
        memo.OnLineDoubleClick(LineAtPoint(
            window, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}));
      return result;
    }
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

}  // namespace

TMemo::TMemo(TWinControl* parent)
    : TControl(parent,
               new TNativeControl(CreateChildWindow(parent, L"EDIT", kMemoStyle, WS_EX_CLIENTEDGE)),
               true) {
  SendMessageW(Native().window, EM_SETLIMITTEXT, 0, 0);  // no limit beyond memory
  SetWindowSubclass(Native().window, MemoProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TMemo::AppendLine(std::u16string_view line) {
  const HWND memo = Native().window;
  const int end = GetWindowTextLengthW(memo);
  // A final empty line is where the next line goes, as in a list of lines.
  const std::wstring text = (LastLineLength(memo) == 0 ? L"" : L"\r\n") + WithCrLf(line) + L"\r\n";
  SendMessageW(memo, EM_SETSEL, end, end);
  // FALSE keeps the addition out of the undo buffer. The selection set above is empty and at the
  // end, so nothing is replaced.
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

bool TMemo::LineInView(int line) const {
  const HWND memo = Native().window;
  const LRESULT start = SendMessageW(memo, EM_LINEINDEX, line, 0);
  if (start < 0) return false;
  const LRESULT at = SendMessageW(memo, EM_POSFROMCHAR, start, 0);
  RECT shown{};
  SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&shown));
  const int top = static_cast<short>(HIWORD(at));
  return at != -1 && top >= shown.top && top + LineHeight(memo) <= shown.bottom;
}

std::vector<std::u16string> TMemo::Lines() const {
  std::vector<std::u16string> lines;
  const std::u16string text = Text();
  size_t start = 0;
  for (size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // A final LF starts no further line: "a\nb\n" gives two lines, while the empty one in "a\n\nb"
  // is kept.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

int TMemo::LineCount() const {
  const HWND memo = Native().window;
  const int lines = static_cast<int>(SendMessageW(memo, EM_GETLINECOUNT, 0, 0));
  // The empty last line is not counted, so "a\r\nb\r\n" gives 2 and an empty memo 0, in step with
  // Lines().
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
  // An edit control wraps its lines when it does not scroll sideways by itself.
  return (GetWindowLongPtrW(Native().window, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
}

std::vector<TMenuItem> TMemo::ContextMenu(int line) {
  std::vector<TMenuItem> items;
  // The items come without an action, and separators with an empty caption; ChooseFromContextMenu
  // runs an item by its plain caption.
  for (const MenuEntry& entry : MenuEntries(*this, line))
    items.push_back({PlainCaption(entry.caption), entry.enabled, {}});
  return items;
}

void TMemo::ChooseFromContextMenu(int line, std::u16string_view caption) {
  // Runs the first enabled entry with this caption; if none matches, nothing happens.
  for (const MenuEntry& entry : MenuEntries(*this, line))
    if (!entry.caption.empty() && entry.enabled && entry.run &&
        PlainCaption(entry.caption) == caption)
      return entry.run();
}

void TMemo::DoubleClickLine(int line) {
  const HWND memo = Native().window;
  const LRESULT start = SendMessageW(memo, EM_LINEINDEX, line, 0);
  if (start < 0) return;
  const LRESULT at = SendMessageW(memo, EM_POSFROMCHAR, start, 0);
  // One pixel in and half a line down, so that the point falls within the line and not on its
  // border.
  const LPARAM point = MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + LineHeight(memo) / 2);
  // The order in which a real double click arrives; MemoProc answers the third message.
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
    SendMessageW(memo, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, point);
}

bool TMemo::BreaksLine(char16_t c) {
  // The edit control ends a line at CR LF, and where it detects them, at a lone CR or LF.
  return c == u'\r' || c == u'\n';
}

}  // namespace quillane
