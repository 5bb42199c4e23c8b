#include <gtest/gtest.h>

#include <QApplication>

// One Qt application for the whole run; each test makes its own application object and window.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
