// The program's start with a given keyword file, up to the window shown and served once:
// bench/window_load.py runs it beside `quillane-sigtool list` on the same file and compares
// time and peak memory. Prints the milliseconds the start took inside the process.
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: quillane_bench_window_load KEYWORD_FILE\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // the Qt back end draws off screen
  const auto start = std::chrono::steady_clock::now();
  quillane::TApplication application;
  application.Initialize();
  application.SetTitle(u"Quillane");
  application.CreateForm(quillane::Form1, std::string(argv[1]));
  quillane::Form1->Show();
  application.ProcessMessages();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  printf("%d keywords, window shown after %.0f ms\n",
         quillane::Form1->ListBox_WindowsTitleList_Official->Count(), ms);
  return 0;
}
