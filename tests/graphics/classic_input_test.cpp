// The classic screen's waiting and keys through graphics.h on the headless backend:
// delay to the millisecond of virtual time (0 and less handle what waits and take
// none), frame loops that keep exact time, and keys without a character as 0 and their
// scan code.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "platform/platform.h"

namespace {

namespace inspect = bgi::inspect;

class ClassicInput : public ::testing::Test {
 protected:
  void open(const char* lines) {
    script_.emplace(lines, "1280x1024");
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(inspect::opening().profile, bgi::Profile::classic);
  }
  std::optional<support::HeadlessScript> script_;
};

TEST_F(ClassicInput, DelayLastsItsMillisecondsExactly) {
  open("wait 100000\n");
  for (const int ms : {1, 2, 7, 10, 15, 16, 100, 999}) {
    SCOPED_TRACE(ms);
    const std::int64_t start = plat::now_us();
    delay(ms);
    EXPECT_EQ(plat::now_us() - start, ms * 1000);
  }
  // A frame loop keeps exact time: 100 frames of delay(7) last 700 ms.
  const std::int64_t start = plat::now_us();
  for (int frame = 0; frame < 100; ++frame) delay(7);
  EXPECT_EQ(plat::now_us() - start, 700000);
}

TEST_F(ClassicInput, DelayOfZeroOrLessHandlesWhatWaitsAndTakesNoTime) {
  open("key a\nkey b\nwait 100000\n");
  const std::int64_t start = plat::now_us();
  delay(0);
  delay(-5);
  EXPECT_EQ(plat::now_us(), start);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(getch(), 'b');
}

TEST_F(ClassicInput, KeysWithoutACharacterGiveZeroAndTheirScanCode) {
  open("wait 10\nkey Up\nkey F1\nkey Delete\nkey x\nwait 100000\n");
  delay(50);
  const int expected[] = {0, KEY_UP, 0, KEY_F1, 0, KEY_DELETE, 'x'};
  for (const int code : expected) EXPECT_EQ(getch(), code);
  EXPECT_EQ(kbhit(), 0);
}

}  // namespace
