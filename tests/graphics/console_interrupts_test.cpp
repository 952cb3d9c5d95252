// The PC's software interrupts of dos.h against the window's own input on the headless
// backend: the mouse services of interrupt 0x33 (reset, the cursor, position and
// buttons, setting the position, the ranges, press and release counts), the keyboard
// services of interrupt 0x16 and bioskey (read, peek, shift state), and an interrupt
// outside them, which leaves the registers as they came.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "dos.h"
#include "graphics.h"
#include "headless_script.h"
#include "input.h"
#include "inspect.h"

namespace {

namespace inspect = bgi::inspect;

class Interrupts : public ::testing::Test {
 protected:
  // A window of this library, 320 by 200, opened with initwindow (extended keys on).
  void open(const char* lines) {
    if (inspect::window().window != nullptr)
      GTEST_SKIP() << "needs a process of its own (run it through ctest)";
    script_.emplace(lines, "1280x1024");
    initwindow(320, 200);
  }
  std::optional<support::HeadlessScript> script_;
};

// Interrupt `number` with ax and bx, cx and dx: the registers it leaves.
REGS call(int number, unsigned ax, unsigned bx = 0, unsigned cx = 0, unsigned dx = 0) {
  REGS r{};
  r.x.ax = static_cast<unsigned short>(ax);
  r.x.bx = static_cast<unsigned short>(bx);
  r.x.cx = static_cast<unsigned short>(cx);
  r.x.dx = static_cast<unsigned short>(dx);
  int86(number, &r, &r);
  return r;
}

TEST_F(Interrupts, TheMouseResetsAndReportsWhereItIsAndWhatIsHeld) {
  open("wait 10\nmove 30 40\npress 30 40\nwait 500\nrelease 31 41\nwait 100000\n");
  const REGS reset = call(0x33, 0x00);
  EXPECT_EQ(reset.x.ax, 0xFFFF);
  EXPECT_EQ(reset.x.bx, 3);
  delay(100);
  REGS status = call(0x33, 0x03);
  EXPECT_EQ(status.x.bx, 1);  // the left button held
  EXPECT_EQ(status.x.cx, 30);
  EXPECT_EQ(status.x.dx, 40);
  delay(1000);
  status = call(0x33, 0x03);
  EXPECT_EQ(status.x.bx, 0);
  EXPECT_EQ(status.x.cx, 31);
  // The counts since the last question, and where the last was.
  const REGS presses = call(0x33, 0x05, 0);
  EXPECT_EQ(presses.x.bx, 1);
  EXPECT_EQ(presses.x.cx, 30);
  EXPECT_EQ(presses.x.dx, 40);
  EXPECT_EQ(call(0x33, 0x05, 0).x.bx, 0);
  const REGS releases = call(0x33, 0x06, 0);
  EXPECT_EQ(releases.x.bx, 1);
  EXPECT_EQ(releases.x.cx, 31);
  EXPECT_EQ(call(0x33, 0x05, 1).x.bx, 0);  // the right button: none
}

TEST_F(Interrupts, TheMouseKeepsToItsRangesAndTakesAPosition) {
  open("wait 10\nmove 300 190\nwait 100000\n");
  call(0x33, 0x00);
  call(0x33, 0x01);              // shown
  call(0x33, 0x07, 0, 100, 10);  // the corners either way round
  call(0x33, 0x08, 0, 20, 50);
  delay(15);
  REGS status = call(0x33, 0x03);
  EXPECT_EQ(status.x.cx, 100);
  EXPECT_EQ(status.x.dx, 50);
  call(0x33, 0x04, 0, 12, 5);
  status = call(0x33, 0x03);
  EXPECT_EQ(status.x.cx, 12);
  EXPECT_EQ(status.x.dx, 20);
  call(0x33, 0x02);  // hidden
}

TEST_F(Interrupts, TheKeyboardReadsAndPeeksTheWindowsKeys) {
  open("wait 10\nkey a\nkey Left\nkey Enter\nwait 100000\n");
  REGS peek = call(0x16, 0x0100);
  EXPECT_NE(peek.x.flags & 0x40, 0) << "no key yet: the zero flag";
  delay(15);
  peek = call(0x16, 0x0100);
  EXPECT_EQ(peek.x.flags & 0x40, 0);
  EXPECT_EQ(peek.x.ax, 0x1E61);  // the A key's scan code, and 'a'
  EXPECT_EQ(call(0x16, 0x0000).x.ax, 0x1E61);
  EXPECT_EQ(bioskey(1), KEY_LEFT << 8);
  EXPECT_EQ(call(0x16, 0x1000).x.ax, KEY_LEFT << 8);  // a key without a character
  EXPECT_EQ(bioskey(0), 0x1C0D);
  EXPECT_EQ(bioskey(1), 0);
}

// A typed NUL (Ctrl+@) is a character of its own, not the 0 before a scan code: reading
// it takes that key alone and leaves the next.
TEST_F(Interrupts, TheKeyboardReadsATypedNulAsAKeyOfItsOwn) {
  open("wait 10\nkey #0\nkey a\nkey #0\nkey b\nkey c\nwait 100000\n");
  delay(15);
  EXPECT_EQ(bioskey(0) & 0xFF, 0);
  EXPECT_EQ(bioskey(0), 0x1E61);
  EXPECT_EQ(call(0x16, 0x0000).h.al, 0);
  EXPECT_EQ(bioskey(0), 0x3062);
}

TEST_F(Interrupts, TheShiftStateIsTheModifiersHeld) {
  open("wait 100000\n");
  EXPECT_EQ(bioskey(2), 0);
  bgi::keydownmessage(static_cast<std::uintptr_t>(plat::Key::shift), -1);
  bgi::keydownmessage(static_cast<std::uintptr_t>(plat::Key::ctrl), -1);
  EXPECT_EQ(bioskey(2), 0x06);
  EXPECT_EQ(call(0x16, 0x0200).h.al, 0x06);
  bgi::keyupmessage(static_cast<std::uintptr_t>(plat::Key::shift));
  bgi::keyupmessage(static_cast<std::uintptr_t>(plat::Key::ctrl));
  bgi::keydownmessage(static_cast<std::uintptr_t>(plat::Key::alt), -1);
  EXPECT_EQ(bioskey(0x12), 0x08);
}

TEST_F(Interrupts, AnotherInterruptSaysSoOnceAndLeavesTheRegisters) {
  open("wait 100000\n");
  ::testing::internal::CaptureStderr();
  const REGS video = call(0x10, 0x0013, 7, 8, 9);
  call(0x10, 0x0003);
  call(0x33, 0x000C);
  call(0x16, 0x0500);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "int86: interrupt 0x10 is not provided here: nothing is done\n"
            "int86: interrupt 0x33 service 0x0C is not provided here: nothing is done\n"
            "int86: interrupt 0x16 service 0x05 is not provided here: nothing is done\n");
  EXPECT_EQ(video.x.ax, 0x0013);
  EXPECT_EQ(video.x.bx, 7);
  SREGS segments{1, 2, 3, 4};
  REGS r{};
  r.x.ax = 0;
  EXPECT_EQ(int86x(0x33, &r, &r, &segments), 0xFFFF);
  EXPECT_EQ(segments.ds, 4);
}

}  // namespace
