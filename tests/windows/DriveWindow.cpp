// Drives a running Quillane window from outside, as a user at the keyboard would: types a
// folder into the path box, presses Enter, presses "扫描", waits until the scan label reads
// "扫描完成..." and writes the memo's lines to standard output as UTF-8.
// Usage: drive-window.exe FOLDER
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "WideText.h"

namespace {

const wchar_t kCaption[] = L"Quillane1.0 20130121";

std::wstring ClassOf(HWND window) {
  wchar_t name[64]{};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, which the system carries across processes.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::vector<HWND> Descendants(HWND form) {
  std::vector<HWND> found;
  EnumChildWindows(
      form,
      [](HWND window, LPARAM data) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND Find(HWND form, const wchar_t* windowClass, const wchar_t* text, LONG_PTR style = 0) {
  for (HWND window : Descendants(form))
    if (_wcsicmp(ClassOf(window).c_str(), windowClass) == 0 &&
        (text == nullptr || TextOf(window) == text) &&
        (GetWindowLongPtrW(window, GWL_STYLE) & style) == style)
      return window;
  return nullptr;
}

int Fail(const char* what) {
  std::fprintf(stderr, "drive-window: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return Fail("usage: drive-window.exe FOLDER");
  const HWND form = FindWindowW(nullptr, kCaption);
  if (form == nullptr) return Fail("no window Quillane1.0 20130121");
  const HWND box = Find(form, L"ComboBox", nullptr);
  const HWND line = box == nullptr ? nullptr : FindWindowExW(box, nullptr, L"Edit", nullptr);
  const HWND scan = Find(form, L"Button", L"扫描");
  const HWND memo = Find(form, L"Edit", nullptr, ES_MULTILINE);
  if (line == nullptr || scan == nullptr || memo == nullptr) return Fail("controls not found");

  // Typed over what the box shows, then Enter and a click on "扫描", in the order a user gives
  // them: posted input is served in order.
  SendMessageW(line, EM_SETSEL, 0, -1);
  for (const wchar_t* c = argv[1]; *c != L'\0'; ++c) PostMessageW(line, WM_CHAR, *c, 1);
  PostMessageW(line, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(line, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
  PostMessageW(scan, BM_CLICK, 0, 0);

  // The label reads "扫描完成..." after every examined file, but the window answers another
  // program only while it serves messages, and the scan serves none between that text and the
  // next file's path: the text is seen only once the scan has ended.
  bool done = false;
  for (int wait = 0; wait < 600 && !done; ++wait) {
    Sleep(100);
    done = Find(form, L"Static", L"扫描完成...") != nullptr;
  }
  if (!done) return Fail("the scan did not finish within a minute");

  std::wstring text = TextOf(memo);
  std::erase(text, L'\r');
  const std::string out = quillane::Wtf8FromWide(text);
  _setmode(_fileno(stdout), _O_BINARY);  // LF line ends, as the Linux tools write them
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!out.empty() && out.back() != '\n') std::fputc('\n', stdout);
  return 0;
}
