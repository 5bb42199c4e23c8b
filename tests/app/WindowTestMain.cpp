#include <gtest/gtest.h>

#include <QApplication>

// One Qt application for the whole run; each test makes its own application object and window.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The window tests never need a display, also when run by hand or listed by ctest.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
