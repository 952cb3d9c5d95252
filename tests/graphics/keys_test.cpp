// Extended keys through graphics.h on the headless backend: the scan codes that getch
// gives after a 0, when the mode is on and off, the KeyBuffer that drops whole keys,
// and the BGI_KEYS setting of a real program.
//
// Each test runs in its own process (CTest runs every case alone): initgraph once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"
#include "temp_dir.h"

namespace inspect = bgi::inspect;

namespace {

using namespace std::chrono_literals;
using Codes = std::vector<int>;

class Keys : public ::testing::Test {
 protected:
  // The headless backend on this script, then a 640 by 480 window: opened by initwindow
  // for a test that asks for extended keys, as a program gets them, else by initgraph.
  void start(const std::string& script, bool extended = false) {
    script_.emplace(script, nullptr);
    if (extended) {
      initwindow(640, 480);
      return;
    }
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "", 640, 480);
  }

  // Every code waiting in the KeyBuffer, once the script's keys are dispatched.
  static Codes drain() {
    Codes got;
    while (kbhit()) got.push_back(getch());
    return got;
  }

  std::optional<support::HeadlessScript> script_;
};

std::string keylines(const std::vector<std::string>& names) {
  std::string lines;
  for (const std::string& name : names) lines += "key " + name + "\n";
  return lines;
}

// Each key without a character gives 0 and its classic PC scan code.
TEST_F(Keys, EachKeyWithoutACharacterGivesZeroAndItsScanCode) {
  const std::pair<const char*, int> cases[] = {
      {"F1", KEY_F1},         {"F2", KEY_F2},         {"F3", KEY_F3},         {"F4", KEY_F4},
      {"F5", KEY_F5},         {"F6", KEY_F6},         {"F7", KEY_F7},         {"F8", KEY_F8},
      {"F9", KEY_F9},         {"F10", KEY_F10},       {"F11", KEY_F11},       {"F12", KEY_F12},
      {"Home", KEY_HOME},     {"Up", KEY_UP},         {"PageUp", KEY_PGUP},   {"Left", KEY_LEFT},
      {"Center", KEY_CENTER}, {"Right", KEY_RIGHT},   {"End", KEY_END},       {"Down", KEY_DOWN},
      {"PageDown", KEY_PGDN}, {"Insert", KEY_INSERT}, {"Delete", KEY_DELETE},
  };
  // The classic numbers themselves, so that a renumbered constant is caught too.
  const Codes classic = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134,
                         71, 72, 73, 75, 76, 77, 79, 80, 81, 82, 83};
  std::vector<std::string> names;
  Codes expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    names.push_back(cases[i].first);
    EXPECT_EQ(cases[i].second, classic[i]) << cases[i].first;
    expected.insert(expected.end(), {0, classic[i]});
  }
  start(keylines(names) + "wait 100000\n", true);
  EXPECT_EQ(drain(), expected);
}

// Keys with a character still give just it; Shift, Ctrl and Alt alone give nothing.
TEST_F(Keys, CharactersStayAsTheyAreAndModifiersAloneGiveNothing) {
  start("key a\nkey Shift\nkey Esc\nkey Ctrl\nkey Alt\nkey #0\nkey Left\ntext Z\nwait 100000\n",
        true);
  EXPECT_EQ(drain(), (Codes{'a', 27, 0, 0, KEY_LEFT, 'Z'}));
}

TEST_F(Keys, KbhitIsOneBetweenTheZeroAndTheScanCode) {
  start("key Up\nwait 100000\n", true);
  ASSERT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(kbhit(), 1);
  EXPECT_EQ(getch(), KEY_UP);
  EXPECT_EQ(kbhit(), 0);
}

// The mode: on for a window of initwindow (extendedkeys) unless BGI_KEYS=plain, on for
// any window with BGI_KEYS=extended; off otherwise, where such keys give nothing.
TEST_F(Keys, TheModeFollowsTheWindowsOpeningAndTheSetting) {
  struct ModeCase {
    bool extendedkeys;
    bgi::KeysSetting setting;
    bool on;
  };
  const ModeCase cases[] = {
      {false, bgi::KeysSetting::unset, false},   {true, bgi::KeysSetting::unset, true},
      {false, bgi::KeysSetting::extended, true}, {true, bgi::KeysSetting::extended, true},
      {false, bgi::KeysSetting::plain, false},   {true, bgi::KeysSetting::plain, false},
  };
  // One F5 and x every 100 ms from 50 ms on; each case polls until its x has come.
  std::string script = "wait 50\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) script += "key F5\nkey x\nwait 100\n";
  start(script + "wait 100000\n");
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "extendedkeys " << c.extendedkeys << ", setting "
                                    << static_cast<int>(c.setting));
    inspect::setextendedkeys(c.extendedkeys);
    inspect::setkeyssetting(c.setting);
    Codes got;
    for (int polls = 0; (got.empty() || got.back() != 'x') && polls < 1000; ++polls) {
      const Codes more = drain();  // an empty poll lets 1 ms pass
      got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(inspect::extendedkeyson(), c.on);
    EXPECT_EQ(got, c.on ? (Codes{0, KEY_F5, 'x'}) : (Codes{'x'}));
  }
}

// A full KeyBuffer (255 bytes) drops its oldest whole key, a pair as two bytes at once.
TEST_F(Keys, AFullKeyBufferDropsTheOldestWholeKey) {
  std::vector<std::string> names{"a"};
  for (int i = 0; i < 127; ++i) names.emplace_back("Left");  // 1 + 254 bytes: full
  // b drops a; Right drops the first pair; c drops the next pair (a byte to spare).
  names.insert(names.end(), {"b", "Right", "c"});
  start(keylines(names) + "wait 100000\n", true);
  Codes expected;
  for (int i = 0; i < 125; ++i) expected.insert(expected.end(), {0, KEY_LEFT});
  expected.insert(expected.end(), {'b', 0, KEY_RIGHT, 'c'});
  EXPECT_EQ(drain(), expected);
}

// A pair whose 0 getch returned keeps its scan code: a new key that finds the buffer
// full is the one that goes.
TEST_F(Keys, APairHalfTakenKeepsItsScanCode) {
  std::vector<std::string> names;
  for (int i = 0; i < 127; ++i) names.emplace_back("Down");
  names.emplace_back("a");  // full
  start(keylines(names) + "wait 100\nkey x\nkey y\nwait 100000\n", true);
  delay(50);
  EXPECT_EQ(getch(), 0);
  delay(100);  // x fits in the byte that the 0 left; y finds the buffer full
  Codes expected{KEY_DOWN};
  for (int i = 0; i < 126; ++i) expected.insert(expected.end(), {0, KEY_DOWN});
  expected.insert(expected.end(), {'a', 'x'});
  EXPECT_EQ(drain(), expected);
}

// However many keys come between two calls that handle the window's messages, the
// KeyBuffer ends with the newest whole keys that fit in its 255 bytes, in order: the
// input queue keeps the newest presses and the KeyBuffer the newest of those.
struct FloodCase {
  const char* name;
  bool extended;
  // The name of key i for a `key` line, and the codes it gives.
  std::string (*key)(int i);
  Codes (*codes)(int i);
};

std::string floodchar(int i) { return std::string(1, static_cast<char>(33 + i % 94)); }

const FloodCase flood_cases[] = {
    {"characters", false, floodchar, [](int i) { return Codes{33 + i % 94}; }},
    {"arrows and characters", true,
     [](int i) { return i % 3 == 1 ? std::string("Left") : floodchar(i); },
     [](int i) {
       return i % 3 == 1 ? Codes{0, KEY_LEFT} : Codes{33 + i % 94};
     }},
    {"arrows only", true, [](int) { return std::string("Up"); },
     [](int) {
       return Codes{0, KEY_UP};
     }},
};

void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }

class KeyFlood : public Keys, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(KeyFlood, AHundredThousandKeysTypedAtOnceLeaveTheNewestWholeKeysInTheBuffer) {
  const FloodCase& c = GetParam();
  constexpr int total = 100000;
  std::vector<std::string> names;
  for (int i = 0; i < total; ++i) names.push_back(c.key(i));
  start(keylines(names) + "wait 100000\n", c.extended);
  // The newest whole keys whose codes fit in 255 bytes.
  std::vector<Codes> kept;
  std::size_t bytes = 0;
  for (int i = total - 1; i >= 0 && bytes + c.codes(i).size() <= 255; --i) {
    kept.push_back(c.codes(i));
    bytes += kept.back().size();
  }
  Codes expected;
  for (auto k = kept.rbegin(); k != kept.rend(); ++k)
    expected.insert(expected.end(), k->begin(), k->end());
  EXPECT_EQ(drain(), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFlood, ::testing::ValuesIn(flood_cases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// --- BGI_KEYS in a real program, opened with initgraph ------------------------------

struct SettingCase {
  const char* value;  // nullptr: not set
  int status;         // waiter getch ends with 7 after one code, 3 when none came
  const char* on_stderr;
};

TEST(KeysSetting, BgiKeysTurnsTheModeOnOrOffAndABadValueEndsTheProgram) {
  const SettingCase cases[] = {
      {nullptr, 3, "used up"},
      {"", 3, "used up"},
      {"plain", 3, "used up"},
      {"extended", 7, ""},
      {"Extended", 2, "BGI_KEYS=Extended: expected extended or plain\n"},
      {"on", 2, "BGI_KEYS=on: expected extended or plain\n"},
  };
  support::TempDir dir;
  const std::string script = dir.file("script.txt");
  std::ofstream(script) << "wait 20\nkey Left\nwait 20\n";
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", script}};
    if (c.value != nullptr) launch.env.emplace_back("BGI_KEYS", c.value);
    launch.drop_prefix = "BGI_";
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child({BGI_BUILD_DIR "/tests/programs/waiter", "getch"}, launch);
    const std::optional<int> status = child.wait_for(30s);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, c.status) << child.errors();
    if (c.status == 2) {
      EXPECT_EQ(child.errors(), c.on_stderr);
    } else {
      EXPECT_NE(child.errors().find(c.on_stderr), std::string::npos) << child.errors();
    }
  }
}

}  // namespace
