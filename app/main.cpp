/*
 * Starts the window program and returns its run's result, or prints a bilingual notice to stderr
 * and returns 2 when initialization fails.
 */
#include <cstdio>

#include "Application.h"
#include "Unit1.h"

int main() {
  quillane::TApplication application;
  if (!application.Initialize()) {
    std::fputs(
        "quillane: 窗口需要桌面（图形显示）；在终端中可用 quillane-scan 进行同样的扫描。"
        " A desktop (a display) is needed for the window; quillane-scan does the same scan in a"
        " terminal.\n",
        stderr);
    return 2;
  }
  application.SetTitle(u"Quillane");
  application.CreateForm(quillane::Form1);
  return application.Run();
}
