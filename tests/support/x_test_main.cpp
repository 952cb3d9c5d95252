// The real-window tests need an X server of their own; without Xvfb they are skipped
// as a whole (exit status 77, which CTest reports as skipped).
#include "x_server.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (!support::XServer::available()) {
    std::puts("Xvfb is not installed: the real-window tests are skipped");
    return 77;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
