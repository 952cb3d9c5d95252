// Which profile a window gets: the classic three-argument initgraph (from C++ and from
// C) opens the classic screen, the five-argument form (0 by 0 too) and initwindow this
// library's own window, and BGI_PROFILE decides for a whole program (in the test's
// process as the program's start would have read it; in a real program, where a bad
// value ends it). And the classic screen's mode table with the queries that follow
// it: the size of every driver and mode, the openings it refuses and their graph
// results, getmodename, getdrivername, getmaxmode, setgraphmode.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "child_process.h"
#include "graphics.h"
#include "headless_script.h"
#include "inspect.h"

namespace inspect = bgi::inspect;

extern "C" {
// C linkage lets these names resolve to the functions in profile_forms.c. The calls have to be
// compiled as C, because the C++ compiler would pick its own form of initgraph for the same
// arguments.
void profile_initgraph3(int* driver, int* mode);
void profile_initgraph5(int* driver, int* mode, int width, int height);
}

namespace {

using namespace std::chrono_literals;
using bgi::Profile;
using bgi::ProfileSetting;

// ---- the choice -----------------------------------------------------------------------

enum class Opening { three, three_in_c, five_zero, five_zero_in_c, five_sized, initwindow };

// Driver and mode are fresh variables on each call because initgraph writes its outcome back
// through the pointers, and a value left by one opening would change the next. The initwindow case
// does not use them.
void open(Opening how) {
  int driver = DETECT, mode = 0;
  switch (how) {
    case Opening::three:
      initgraph(&driver, &mode, "");
      break;
    case Opening::three_in_c:
      profile_initgraph3(&driver, &mode);
      break;
    case Opening::five_zero:
      initgraph(&driver, &mode, "", 0, 0);
      break;
    case Opening::five_zero_in_c:
      profile_initgraph5(&driver, &mode, 0, 0);
      break;
    case Opening::five_sized:
      initgraph(&driver, &mode, "", 320, 200);
      break;
    case Opening::initwindow:
      initwindow(300, 200);
      break;
  }
}

// One way of opening under one setting, with the profile and size expected from it. The setting
// stands for what BGI_PROFILE would have chosen, without starting another process.
struct ChoiceCase {
  const char* name;
  ProfileSetting setting;
  Opening how;
  Profile profile;
  int width, height;
};

// The setting wins over the form of the call: under BGI_PROFILE=window, three arguments give 900
// by 480 instead of 640 by 480. The profile decides the size only where the program names none, so
// 320 by 200 stays 320 by 200 under the classic setting.
TEST(ProfileChoice, TheWayTheWindowOpensChoosesUnlessBgiProfileDoes) {
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  const ChoiceCase cases[] = {
      {"three arguments from C++", ProfileSetting::unset, Opening::three, Profile::classic, 640,
       480},
      {"three arguments from C", ProfileSetting::unset, Opening::three_in_c, Profile::classic, 640,
       480},
      {"five arguments, 0 by 0", ProfileSetting::unset, Opening::five_zero, Profile::window, 900,
       480},
      {"five arguments from C, 0 by 0", ProfileSetting::unset, Opening::five_zero_in_c,
       Profile::window, 900, 480},
      {"five arguments with a size", ProfileSetting::unset, Opening::five_sized, Profile::window,
       320, 200},
      {"initwindow", ProfileSetting::unset, Opening::initwindow, Profile::window, 300, 200},
      {"BGI_PROFILE=window: three arguments", ProfileSetting::window, Opening::three,
       Profile::window, 900, 480},
      {"BGI_PROFILE=window: five", ProfileSetting::window, Opening::five_zero, Profile::window, 900,
       480},
      {"BGI_PROFILE=classic: three", ProfileSetting::classic, Opening::three, Profile::classic, 640,
       480},
      {"BGI_PROFILE=classic: five, 0 by 0", ProfileSetting::classic, Opening::five_zero,
       Profile::classic, 640, 480},
      {"BGI_PROFILE=classic: five with a size", ProfileSetting::classic, Opening::five_sized,
       Profile::classic, 320, 200},
      {"BGI_PROFILE=classic: initwindow", ProfileSetting::classic, Opening::initwindow,
       Profile::classic, 300, 200},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting has to be in place before the window opens, since the opening is where the
    // profile is chosen. Each row sets its own, unset included, so no row inherits the one before.
    inspect::setprofilesetting(c.setting);
    open(c.how);
    ASSERT_TRUE(plat::is_window(inspect::window().window));
    EXPECT_EQ(inspect::opening().profile, c.profile);
    // getmaxx and getmaxy give the last column and row, counted from 0, so one more is the size:
    // 639 + 1 = 640.
    EXPECT_EQ(getmaxx() + 1, c.width);
    EXPECT_EQ(getmaxy() + 1, c.height);
    EXPECT_EQ(graphresult(), grOk);
  }
}

TEST(ProfileChoice, TheClassicScreenGivesExtendedKeys) {
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  // The classic form comes first and last with the other between them, so the test catches a flag
  // that is turned on and not off again, and one that cannot come back.
  for (const Opening how : {Opening::three, Opening::five_zero, Opening::three}) {
    open(how);
    EXPECT_EQ(inspect::extendedkeyson(), how == Opening::three);
  }
}

// ---- the classic screen's mode table ---------------------------------------------------

struct ModeCase {
  // Used as the last part of the test's name in GoogleTest, so it must be unique in the table and
  // hold just letters, digits and underscores.
  const char* name;
  int driver, mode;
  // What initgraph leaves in the caller's variables. A refused opening puts the error code into
  // the driver and leaves the mode alone: CGA with mode 5 comes back as grInvalidMode and 5.
  int driver_after, mode_after;
  int width, height;     // 0 by 0: no window
  const char* modename;  // of the mode in force
  int maxmode;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModeCase. Without it a failure would print the bytes of the struct, pointers among them.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ClassicModes : public ::testing::TestWithParam<ModeCase> {};

// Rows sit at the ends of a driver's range and just past it, such as CGA 4 and 5 or EGA 1 and 2.
// EGAMONO has mode 3 alone, so its mode 0 is refused. In the 0 by 0 rows the mode name and the
// highest mode are not read, because the test returns before them.
const ModeCase mode_cases[] = {
    // DETECT takes no mode: whatever the variable held, VGAHI
    {"Detect", DETECT, 77, VGA, VGAHI, 640, 480, "640 x 480 VGA", 2},
    {"CGA_0", CGA, 0, CGA, 0, 320, 200, "320 x 200 CGA C0", 4},
    {"CGA_3", CGA, 3, CGA, 3, 320, 200, "320 x 200 CGA C3", 4},
    {"CGA_4", CGA, 4, CGA, 4, 640, 200, "640 x 200 CGA", 4},
    {"CGA_5", CGA, 5, grInvalidMode, 5, 0, 0, "", 0},
    {"MCGA_0", MCGA, 0, MCGA, 0, 320, 200, "320 x 200 MCGA C0", 5},
    {"MCGA_4", MCGA, 4, MCGA, 4, 640, 200, "640 x 200 MCGA", 5},
    {"MCGA_5", MCGA, 5, MCGA, 5, 640, 480, "640 x 480 MCGA", 5},
    {"EGA_0", EGA, 0, EGA, 0, 640, 200, "640 x 200 EGA", 1},
    {"EGA_1", EGA, 1, EGA, 1, 640, 350, "640 x 350 EGA", 1},
    {"EGA_2", EGA, 2, grInvalidMode, 2, 0, 0, "", 0},
    {"EGA64_1", EGA64, 1, EGA64, 1, 640, 350, "640 x 350 EGA64", 1},
    {"EGAMONO_3", EGAMONO, 3, EGAMONO, 3, 640, 350, "640 x 350 EGAMONO", 3},
    {"EGAMONO_0", EGAMONO, 0, grInvalidMode, 0, 0, 0, "", 0},
    {"IBM8514_0", IBM8514, 0, IBM8514, 0, 640, 480, "640 x 480 IBM8514", 1},
    {"IBM8514_1", IBM8514, 1, IBM8514, 1, 1024, 768, "1024 x 768 IBM8514", 1},
    {"HERCMONO_0", HERCMONO, 0, HERCMONO, 0, 720, 348, "720 x 348 HERCMONO", 0},
    {"ATT400_0", ATT400, 0, ATT400, 0, 320, 200, "320 x 200 ATT400 C0", 5},
    {"ATT400_4", ATT400, 4, ATT400, 4, 640, 200, "640 x 200 ATT400", 5},
    {"ATT400_5", ATT400, 5, ATT400, 5, 640, 400, "640 x 400 ATT400", 5},
    {"VGALO", VGA, VGALO, VGA, VGALO, 640, 200, "640 x 200 VGA", 2},
    {"VGAMED", VGA, VGAMED, VGA, VGAMED, 640, 350, "640 x 350 VGA", 2},
    {"VGAHI", VGA, VGAHI, VGA, VGAHI, 640, 480, "640 x 480 VGA", 2},
    // mode 3 is no mode of VGA's: nothing opens, maximised or not
    {"VGA_3", VGA, 3, grInvalidMode, 3, 0, 0, "", 0},
    {"VGA_negative", VGA, -1, grInvalidMode, -1, 0, 0, "", 0},
    {"PC3270_0", PC3270, 0, PC3270, 0, 720, 350, "720 x 350 PC3270", 0},
    {"DriverAbove10", 11, 0, grInvalidDriver, 0, 0, 0, "", 0},
    {"NegativeDriver", -1, 0, grInvalidDriver, 0, 0, 0, "", 0},
};

TEST_P(ClassicModes, OpenTheirClassicSizesOrNothing) {
  const ModeCase& c = GetParam();
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  // Copies, since initgraph writes through its pointers and the parameter is const.
  int driver = c.driver, mode = c.mode;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, c.driver_after);
  EXPECT_EQ(mode, c.mode_after);
  // The order of these checks matters. graphresult is read first, while it still holds the reason
  // for the refusal. getgraphmode then finds no window, returns -1 and sets grNoInitGraph, which
  // the last check reads. The null window also requires that no earlier case in this process
  // opened one.
  if (c.width == 0) {
    EXPECT_EQ(inspect::window().window, nullptr);
    EXPECT_EQ(graphresult(), c.driver_after);
    EXPECT_EQ(getgraphmode(), -1);
    EXPECT_EQ(graphresult(), grNoInitGraph);
    return;
  }
  EXPECT_EQ(graphresult(), grOk);
  ASSERT_TRUE(plat::is_window(inspect::window().window));
  EXPECT_EQ(inspect::opening().profile, Profile::classic);
  // The size of the real window and the limits the program sees are checked apart: VGAHI must give
  // a 640 by 480 window and limits of 639 and 479.
  EXPECT_EQ(inspect::window().windowwidth, c.width);
  EXPECT_EQ(inspect::window().windowheight, c.height);
  EXPECT_EQ(getmaxx(), c.width - 1);
  EXPECT_EQ(getmaxy(), c.height - 1);
  EXPECT_EQ(getgraphmode(), c.mode_after);
  EXPECT_STREQ(getmodename(getgraphmode()), c.modename);
  EXPECT_EQ(getmaxmode(), c.maxmode);
  EXPECT_EQ(graphresult(), grOk);
}

INSTANTIATE_TEST_SUITE_P(ModeTable, ClassicModes, ::testing::ValuesIn(mode_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassicModeQueries, FollowTheClassicSizes) {
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_STREQ(getdrivername(), "VGA");
  EXPECT_STREQ(getmodename(VGALO), "640 x 200 VGA");
  EXPECT_STREQ(getmodename(VGAMED), "640 x 350 VGA");
  // VGA's modes run from 0 to 2, so 3 is the first number without a name of its own.
  EXPECT_STREQ(getmodename(3), "Invalid mode");
  int lo = 0, hi = 0;
  getmoderange(VGA, &lo, &hi);
  EXPECT_EQ(lo, VGALO);
  EXPECT_EQ(hi, VGAHI);
  // This library's own window calls the same VGA modes 900 wide.
  int d2 = VGA, m2 = VGAHI;
  // Five arguments with no size switch to the library's own profile, and getmodename follows the
  // window now in force: the same VGALO goes from 640 x 200 to 900 x 200.
  initgraph(&d2, &m2, "", 0, 0);
  EXPECT_STREQ(getmodename(VGALO), "900 x 200 VGA");
  EXPECT_STREQ(getmodename(VGAHI), "900 x 480 VGA");
}

TEST(ClassicModeQueries, SetgraphmodeTakesTheDriversModesOnly) {
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  // The window number rises with each opening, so an unchanged number proves that the refused call
  // did not close the window and open it again.
  const int window = inspect::opening().windownumber;
  setgraphmode(3);
  EXPECT_EQ(graphresult(), grInvalidMode);
  EXPECT_EQ(inspect::opening().windownumber, window) << "nothing was opened again";
  setgraphmode(VGAMED);
  EXPECT_EQ(graphresult(), grOk);
  // setgraphmode opens a new window but keeps the profile of the old one. With the other profile
  // VGAMED would be 900 wide and getmaxx would give 899.
  EXPECT_EQ(inspect::opening().profile, Profile::classic);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 349);
  EXPECT_EQ(getgraphmode(), VGAMED);
}

TEST(ClassicModeQueries, ARefusedOpeningLeavesTheOpenWindowAsItWas) {
  const support::HeadlessScript script("wait 100000\n", "1280x1024");
  initwindow(300, 200);
  const int window = inspect::opening().windownumber;
  // EGA has modes 0 and 1, so 5 is refused. That must be decided before the open window is
  // touched: its number, its profile and its width of 300 all have to survive, although a
  // three-argument call would otherwise have chosen the classic screen.
  int driver = EGA, mode = 5;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, grInvalidMode);
  EXPECT_EQ(graphresult(), grInvalidMode);
  EXPECT_TRUE(plat::is_window(inspect::window().window));
  EXPECT_EQ(inspect::opening().windownumber, window);
  EXPECT_EQ(inspect::opening().profile, Profile::window);
  EXPECT_EQ(getmaxx(), 299);
}

// ---- BGI_PROFILE in a real program ----------------------------------------------------

struct SettingCase {
  // The value is matched exactly, capitals included: classic is accepted, while Classic ends the
  // program with status 2, nothing on standard output and a message that quotes the value.
  const char* value;  // nullptr: not set
  int status;
  const char* out;
  const char* on_stderr;
};

// Text as lines ending in a line feed: a Windows program's text streams end them with a
// carriage return too.
std::string lines_of(std::string text) {
  // Erasing one character at the match removes the carriage return and keeps the line feed, so
  // \"640x480\\r\\n\" becomes \"640x480\\n\". A carriage return with no line feed after it stays.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(ProfileSettingTest, BgiProfileChoosesForTheProgramAndABadValueEndsIt) {
  const SettingCase cases[] = {
      {nullptr, 0, "640x480\n", ""},
      {"", 0, "640x480\n", ""},
      {"classic", 0, "640x480\n", ""},
      {"window", 0, "900x480\n", ""},
      {"Classic", 2, "", "BGI_PROFILE=Classic: expected classic or window\n"},
      {"vga", 2, "", "BGI_PROFILE=vga: expected classic or window\n"},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    support::Child::Launch launch;
    launch.env = {{"BGI_BACKEND", "headless"}};
    // The variable is added only for a row that has a value, so the first row tests a program
    // without it.
    if (c.value != nullptr) launch.env.emplace_back("BGI_PROFILE", c.value);
    launch.drop_prefix = "BGI_";
    launch.capture = true;
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child({BGI_BUILD_DIR "/tests/programs/profile"}, launch);
    const std::string out = lines_of(child.output(30s));
    const std::optional<int> status = child.wait_for(30s);
    // No status after 30 seconds means that the program has not ended. This must stop the test,
    // since the next line reads the value.
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, c.status) << child.errors();
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(lines_of(child.errors()), c.on_stderr);
  }
}

}  // namespace
