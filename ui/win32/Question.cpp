/*
 * Asks a yes-or-no question in a message box and can arrange for the next one to be answered by
 * itself. AnswerNextQuestion has to run first, on the same thread, because AskYesNo blocks until
 * the box closes. The request sits in one shared record, so a second call replaces the first.
 */
#include "Question.h"

#include <windows.h>

#include "NativeControl.h"

namespace quillane {
namespace {

struct PendingAnswer {
  bool yes = false;
  std::function<void(std::u16string)> seen;
  int triesLeft = 0;
};
PendingAnswer pendingAnswer;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  wchar_t windowClass[16]{};
  GetClassNameW(window, windowClass, 16);
  // #32770 is the window class of every standard dialog, so the first visible dialog of the thread
  // is taken.
  if (IsWindowVisible(window) && wcscmp(windowClass, L"#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// A thread timer: it fires from the message box's own message loop.
void CALLBACK AnswerIfShown(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr && --pendingAnswer.triesLeft > 0) return;
  // Stopped before seen runs, so the timer is not left running during the callback.
  KillTimer(nullptr, timer);
  if (box == nullptr) return;
  if (pendingAnswer.seen) {
    // The message box shows its text in the static control 0xFFFF.
    std::wstring text(4096, L'\0');
    text.resize(static_cast<size_t>(
        GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size()))));
    pendingAnswer.seen(LayerText(text));
  }
  PostMessageW(box, WM_COMMAND, pendingAnswer.yes ? IDYES : IDNO, 0);
}

}  // namespace

bool AskYesNo(TForm& owner, std::u16string_view title, std::u16string_view question) {
  return MessageBoxW(owner.Native().window, WideText(question).c_str(), WideText(title).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void AnswerNextQuestion(bool yes, std::function<void(std::u16string)> seen) {
  // With 250 tries 20 milliseconds apart, the wait for a box ends after about five seconds.
  pendingAnswer = {yes, std::move(seen), 250};
  SetTimer(nullptr, 0, 20, AnswerIfShown);
}

}  // namespace quillane
