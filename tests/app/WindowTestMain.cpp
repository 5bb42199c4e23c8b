#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
  // The Qt back end draws off screen, also when the tests are run by hand without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  return RUN_ALL_TESTS();
}
