#include <gmock/gmock.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

#include "FixturePaths.h"

namespace {

class NoDesktop : public ::testing::TestWithParam<const char*> {};

// Without a display, or with one named that is not there (an X display, a Wayland compositor,
// or Qt's platform named outright), the program says in one line, in Chinese and English, what
// it needs and what to use instead, and ends with the usage-error code rather than Qt's abort.
TEST_P(NoDesktop, TheProgramSaysWhatItNeedsAndEndsWithCodeTwo) {
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
                              GetParam() + " '" + kWindowProgramPath + "' 2>&1";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t read; (read = fread(buffer, 1, sizeof buffer, program)) > 0;)
    output.append(buffer, read);
  const int status = pclose(program);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_THAT(output, ::testing::StartsWith("quillane: 窗口需要桌面"));
  EXPECT_THAT(output, ::testing::HasSubstr("A desktop (a display) is needed"));
  EXPECT_THAT(output, ::testing::HasSubstr("quillane-scan"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDesktop,
    ::testing::Values("", "DISPLAY=:4711", "DISPLAY=unix:/nowhere/x0", "QT_QPA_PLATFORM=xcb",
                      "QT_QPA_PLATFORM=xcb DISPLAY=:4711",
                      "WAYLAND_DISPLAY=wayland-4711 XDG_RUNTIME_DIR=/tmp",
                      "WAYLAND_DISPLAY=/nowhere/wayland-0",
                      "-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0",
                      "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=/nowhere/wayland-0",
                      "'QT_QPA_PLATFORM=wayland;xcb' WAYLAND_DISPLAY=/nowhere/wayland-0"));

}  // namespace
