// The windowed extension's companions through graphics.h on the headless backend: the
// screen's size, the C library that graphics.h brings in, and GetAsyncKeyState for
// held keys and buttons, as the script holds them down and lets them go.
//
// Each test runs in its own process (CTest runs every case alone).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics.h"
#include "headless_script.h"

int extension_forms_buffer_sum(void);
int extension_forms_key_codes(void);

namespace {

TEST(Extension, GetmaxwidthAndGetmaxheightGiveTheScreensSize) {
  const support::HeadlessScript script("wait 1000\n", "1234x567");
  EXPECT_EQ(getmaxwidth(), 1234);  // before any window, as after
  EXPECT_EQ(getmaxheight(), 567);
  initwindow(100, 80);
  EXPECT_EQ(getmaxwidth(), 1234);
  EXPECT_EQ(getmaxheight(), 567);
  EXPECT_EQ(getmaxx(), 99);  // the window's own size stays getmaxx's
}

TEST(Extension, GraphicsHBringsInTheCLibraryFromCpp) {
  EXPECT_EQ(extension_forms_buffer_sum(), 6);
  EXPECT_EQ(extension_forms_key_codes(), 0x25 + 0x26 + 0x27 + 0x28 + 0x41);
}

#ifndef _WIN32  // there the system's own GetAsyncKeyState answers

// What GetAsyncKeyState gives for a key at a moment of the script: the key down now
// (bit 15) and pressed since the last query of it (bit 0).
struct Query {
  int at_ms;  // the program's delay before the query ends here
  int key;
  int expected;
};
struct HeldCase {
  const char* name;
  std::string script;
  std::vector<Query> queries;
};

constexpr int down = 0x8000;
constexpr int pressed = 1;

TEST(Extension, GetAsyncKeyStateTellsHeldKeysAndPressesSinceTheLastQuery) {
  const std::vector<HeldCase> cases = {
      {"an arrow held, then let go",
       "keydown Left\nwait 100\nkeyup Left\nwait 1000\n",
       {{50, VK_LEFT, down | pressed}, {50, VK_LEFT, down}, {50, VK_RIGHT, 0}, {150, VK_LEFT, 0}}},
      {"a letter by its capital, a digit by itself",
       "keydown a\nkeydown 7\nwait 100\nkeyup a\nwait 1000\n",
       {{50, 'A', down | pressed}, {50, '7', down | pressed}, {150, 'A', 0}, {150, '7', down}}},
      {"a press and release between two queries",
       "wait 20\nkey Space\nwait 1000\n",
       {{50, VK_SPACE, pressed}, {50, VK_SPACE, 0}}},
      {"two keys at once, each its own",
       "keydown Up\nkeydown Right\nwait 100\nkeyup Up\nwait 1000\n",
       {{50, VK_UP, down | pressed},
        {50, VK_RIGHT, down | pressed},
        {150, VK_UP, 0},
        {150, VK_RIGHT, down}}},
      {"the mouse buttons",
       "press 10 10\npress 20 20 right\nwait 100\nrelease 20 20\nwait 1000\n",
       {{50, VK_LBUTTON, down | pressed},
        {50, VK_RBUTTON, down | pressed},
        {150, VK_LBUTTON, 0},
        {150, VK_RBUTTON, down}}},
      {"Shift, Ctrl, Alt, Esc, Enter and the function keys",
       "keydown Shift\nkeydown Ctrl\nkeydown Alt\nkeydown Esc\nkeydown Enter\nkeydown F5\n"
       "wait 1000\n",
       {{50, VK_SHIFT, down | pressed},
        {50, VK_CONTROL, down | pressed},
        {50, VK_MENU, down | pressed},
        {50, VK_ESCAPE, down | pressed},
        {50, VK_RETURN, down | pressed},
        {50, VK_F5, down | pressed},
        {50, VK_F6, 0}}},
      {"codes of no key", "keydown Left\nwait 1000\n", {{50, 0, 0}, {50, 0xFF, 0}, {50, -1, 0}}},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A process of its own for each case: the keyboard's state lasts as long as it.
    EXPECT_EXIT(
        {
          const support::HeadlessScript script(c.script, nullptr);
          initwindow(100, 100);
          int elapsed = 0;
          for (const Query& q : c.queries) {
            if (q.at_ms > elapsed) delay(q.at_ms - elapsed);
            elapsed = q.at_ms;
            const int got = static_cast<unsigned short>(GetAsyncKeyState(q.key));
            if (got != q.expected) {
              std::fprintf(stderr, "key %#x at %d ms: %#x, expected %#x\n", q.key, q.at_ms, got,
                           q.expected);
              std::_Exit(1);
            }
          }
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

#endif

}  // namespace
