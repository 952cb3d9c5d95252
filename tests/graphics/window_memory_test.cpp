// A closed window gives back what it held: a program that opens and closes windows over
// and over (a menu that opens a window for each choice, a test harness) keeps a small
// mark per closed window at most, whatever the window's title.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "graphics.h"
#include "headless_script.h"

namespace {

std::size_t heap_in_use() { return mallinfo2().uordblks; }

TEST(WindowMemory, AClosedWindowKeepsNeitherItsTitleNorItsAreas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory aside";
#endif
  support::HeadlessScript script("wait 100000\n", "1280x1024");
  const std::string title(1 << 20, 't');  // a title of 1 MiB
  const auto cycle = [&] {
    initwindow(64, 48, title.c_str());
    closegraph();
  };
  for (int i = 0; i < 10; ++i) cycle();  // what the first windows make once
  const std::size_t before = heap_in_use();
  constexpr int cycles = 200;
  for (int i = 0; i < cycles; ++i) cycle();
  const std::size_t grown = heap_in_use() - std::min(heap_in_use(), before);
  EXPECT_LT(grown / cycles, 512u) << grown << " bytes over " << cycles << " windows";
}

}  // namespace
