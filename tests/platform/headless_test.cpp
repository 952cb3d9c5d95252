// The headless backend through its interface: the events each script line hands up,
// the virtual clock, snapshots, replies, and how a script ends the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"
#include "image_file.h"
#include "write_failures.h"

namespace {

using plat::backend::Backend;
using plat::backend::Event;
using plat::backend::EventSink;
using plat::backend::no_deadline;
using plat::backend::Surface;
using Lines = std::vector<std::string>;

// ---- pixel maps: one character per pixel ---------------------------------------------

struct Colour {
  char symbol;
  std::uint32_t rgb;
};
constexpr Colour legend[] = {
    {'.', 0x000000}, {'R', 0xFF0000}, {'G', 0x00FF00},
    {'B', 0x0000FF}, {'W', 0xFFFFFF}, {'x', 0x123456},  // x: a colour whose three bytes differ
};

std::uint32_t colour_of(char symbol) {
  for (const Colour& c : legend)
    if (c.symbol == symbol) return c.rgb;
  ADD_FAILURE() << "no colour for " << symbol;
  return 0;
}

char symbol_of(std::uint32_t rgb) {
  for (const Colour& c : legend)
    if (c.rgb == rgb) return c.symbol;
  return '?';
}

Lines map_of(const std::uint32_t* pixels, int width, int height, int stride) {
  Lines map;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += symbol_of(pixels[y * stride + x]);
    map.push_back(row);
  }
  return map;
}

Lines map_of(const Surface& s) { return map_of(s.pixels, s.width, s.height, s.stride); }

void paint(const Surface& s, const Lines& map) {
  ASSERT_EQ(s.height, static_cast<int>(map.size()));
  for (int y = 0; y < s.height; ++y) {
    ASSERT_EQ(s.width, static_cast<int>(map[y].size()));
    for (int x = 0; x < s.width; ++x) s.pixels[y * s.stride + x] = colour_of(map[y][x]);
  }
}

// Reads a PNG back through libpng, as 8-bit RGB.
Lines read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "a snapshot has no alpha channel";
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  return map_of(pixels.data(), w, h, w);
}

// Reads a binary PPM (P6, maxval 255) by hand.
Lines read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  in.get();  // the single whitespace byte before the pixels
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maxval, 255);
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < w * h; ++i) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    pixels.push_back(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
  }
  EXPECT_TRUE(in) << path << " is too short";
  EXPECT_EQ(in.peek(), EOF) << path << " has bytes after the pixels";
  return map_of(pixels.data(), w, h, w);
}

// ---- events --------------------------------------------------------------------------

std::string describe(const Event& e) {
  static const char* const keys[] = {
      "none", "escape", "enter", "tab",     "backspace", "space",  "left", "right", "up",
      "down", "home",   "end",   "page_up", "page_down", "insert", "del",  "f1",    "f2",
      "f3",   "f4",     "f5",    "f6",      "f7",        "f8",     "f9",   "f10",   "f11",
      "f12",  "shift",  "ctrl",  "alt",     "other",     "center"};
  using plat::backend::Button;
  const char* button = e.button == Button::left    ? "left"
                       : e.button == Button::right ? "right"
                                                   : "middle";
  auto key = [&] {
    const int k = static_cast<int>(e.key);
    const int letter = k - static_cast<int>(plat::backend::Key::letter_a);
    const int digit = k - static_cast<int>(plat::backend::Key::digit_0);
    const std::string name =
        letter >= 0 && letter < 26 ? std::string(1, static_cast<char>('A' + letter))
        : digit >= 0 && digit < 10 ? std::string(1, static_cast<char>('0' + digit))
                                   : std::string(keys[k]);
    return name + " " + std::to_string(e.character);
  };
  switch (e.kind) {
    case Event::Kind::key_down:
      return "down " + key();
    case Event::Kind::key_up:
      return "up " + key();
    case Event::Kind::pointer_move:
      return "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case Event::Kind::button_down:
      return "press " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + button;
    case Event::Kind::button_up:
      return "release " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + button;
    case Event::Kind::resized:
      return "resized " + std::to_string(e.width) + " " + std::to_string(e.height);
    case Event::Kind::exposed:
      return "exposed";
    case Event::Kind::close_box:
      return "close";
    case Event::Kind::focus_in:
      return "focus_in";
    case Event::Kind::focus_out:
      return "focus_out";
  }
  return "?";
}

class Recorder final : public EventSink {
 public:
  void backend_event(const Event& event) override { events.push_back(describe(event)); }
  // The events since the last call.
  Lines take() { return std::exchange(events, {}); }
  Lines events;
};

// ---- the fixture: a temporary directory, the settings, a recording sink --------------

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/headless_test.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    for (const char* setting : {"BGI_SCREEN", "BGI_SCRIPT", "BGI_REPLY"}) unsetenv(setting);
    setenv("BGI_REPLY", path("reply").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void script(const std::string& text) {
    std::ofstream(path("script"), std::ios::binary) << text;
    setenv("BGI_SCRIPT", path("script").c_str(), 1);
  }

  std::unique_ptr<Backend> start() {
    std::unique_ptr<Backend> backend = plat::backend::make_headless();
    backend->set_sink(&sink_);
    return backend;
  }

  // Opens a window and paints it with a pixel map.
  void open(Backend& backend, const Lines& map) {
    int w = 0, h = 0;
    backend.open_window(0, "test", 0, 0, static_cast<int>(map[0].size()),
                        static_cast<int>(map.size()), false, w, h);
    paint(backend.surface(0), map);
  }

  Lines replies() const {
    std::ifstream in(path("reply"));
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  std::string dir_;
  Recorder sink_;
};

using HeadlessDeath = Headless;

// ---- settings and the window ---------------------------------------------------------

TEST_F(Headless, ScreenSizeAndWindowSizes) {
  {
    auto backend = start();
    int w = 0, h = 0;
    backend->screen_size(w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    Surface none = backend->surface(0);
    EXPECT_EQ(none.pixels, nullptr);
    EXPECT_EQ(none.width, 0);
    backend->open_window(0, "t", 0, 0, 640, 480, false, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
  }
  setenv("BGI_SCREEN", "100x80", 1);
  auto backend = start();
  int w = 0, h = 0;
  backend->screen_size(w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 80);
  backend->open_window(0, "t", 0, 0, 10, 10, true, w, h);
  EXPECT_EQ(w, 92);
  EXPECT_EQ(h, 53);
  Surface s = backend->surface(0);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 92);
  EXPECT_EQ(s.height, 53);
  EXPECT_EQ(s.stride, 92);
  for (int i = 0; i < 92 * 53; ++i) ASSERT_EQ(s.pixels[i], 0u) << "a new surface is black";
  backend->close_window(0);
  EXPECT_EQ(backend->surface(0).pixels, nullptr);
}

TEST_F(Headless, ScreenSizesAtTheLimitsAreAccepted) {
  struct Case {
    const char* value;
    int width, height;
  };
  for (const Case& c : {Case{"1x1", 1, 1}, Case{"16384x16384", 16384, 16384},
                        Case{"0800x600", 800, 600}, Case{"7x16384", 7, 16384}}) {
    SCOPED_TRACE(c.value);
    setenv("BGI_SCREEN", c.value, 1);
    int w = 0, h = 0;
    start()->screen_size(w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST_F(HeadlessDeath, BadSettingsStopWithStatus2) {
  for (const char* value :
       {"", "0x10", "10x0", "16385x10", "10x16385", "10x", "x10", "10X10", "-5x5", " 10x10",
        "10x10 ", "+10x10", "10x10x10", "abc", "99999999999x10"}) {
    SCOPED_TRACE(std::string("BGI_SCREEN=") + value);
    setenv("BGI_SCREEN", value, 1);
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(2), "BGI_SCREEN=.*1\\.\\.16384");
  }
  unsetenv("BGI_SCREEN");
  setenv("BGI_SCRIPT", path("missing").c_str(), 1);
  EXPECT_EXIT(start(), ::testing::ExitedWithCode(2),
              "^BGI_SCRIPT=" + path("missing") + ": cannot open: No such file or directory\n$");
  EXPECT_EQ(replies(), Lines{"exit 2"}) << "the reply channel opens before the script";
  setenv("BGI_SCRIPT", dir_.c_str(), 1);
  EXPECT_EXIT(start(), ::testing::ExitedWithCode(2), "BGI_SCRIPT=" + dir_ + ": is a directory");
  unsetenv("BGI_SCRIPT");
  setenv("BGI_REPLY", path("no/such/reply").c_str(), 1);
  EXPECT_EXIT(start(), ::testing::ExitedWithCode(2),
              "BGI_REPLY=" + path("no/such/reply") + ": cannot open: No such file");
}

// ---- events --------------------------------------------------------------------------

TEST_F(Headless, EachLineHandsUpItsEventsInOrder) {
  struct Case {
    std::string line;  // as written to the script, line end included
    Lines events;
  };
  const std::vector<Case> cases = {
      {"# input of every kind\r\n", {}},
      {"\n", {}},
      {"   \t\n", {}},
      {"key a\n", {"down A 97", "up A 97"}},
      {"key Esc\r\n", {"down escape 27", "up escape 27"}},
      {"key Left\n", {"down left -1", "up left -1"}},
      {"key ctrl+c\n", {"down none 3", "up none 3"}},
      {"key #200\n", {"down none 200", "up none 200"}},
      {"text \xC3\xA9 \xE2\x82\xAC\n",
       {"down none 233", "up none 233", "down space 32", "up space 32", "down none 128",
        "up none 128"}},
      {"move -3 7\n", {"move -3 7"}},
      {"press 1 2\n", {"press 1 2 left"}},
      {"release 1 2 right\n", {"release 1 2 right"}},
      {"click 5 6\n", {"press 5 6 left", "release 5 6 left"}},
      {"click 7 8 right\r\n", {"press 7 8 right", "release 7 8 right"}},
      {"click 7 8 middle\n", {"press 7 8 middle", "release 7 8 middle"}},
      {"dblclick 3 4\n",
       {"press 3 4 left", "release 3 4 left", "press 3 4 left", "release 3 4 left"}},
      {"dblclick 3 4 middle\n",
       {"press 3 4 middle", "release 3 4 middle", "press 3 4 middle", "release 3 4 middle"}},
      {"key Center\n", {"down center -1", "up center -1"}},
      {"resize 3 2\n", {"resized 3 2"}},
      {"expose\n", {"exposed"}},
      {"key z\n", {"down Z 122", "up Z 122"}},
      {"close", {"close"}},  // a last line without a line feed
  };
  std::string text;
  Lines expected;
  for (const Case& c : cases) {
    text += c.line;
    expected.insert(expected.end(), c.events.begin(), c.events.end());
  }
  script(text);
  auto backend = start();
  open(*backend, {"."});
  backend->poll();
  EXPECT_EQ(sink_.take(), expected);
  EXPECT_EQ(backend->now_us(), 0) << "reading lines takes no time";
}

TEST_F(Headless, PollReadsUpToAWaitAndNoFurther) {
  script("key a\nwait 10\nkey b\n");
  auto backend = start();
  backend->poll();
  EXPECT_EQ(sink_.take(), (Lines{"down A 97", "up A 97"}));
  backend->poll();
  EXPECT_EQ(sink_.take(), Lines{}) << "the wait is still in progress";
  EXPECT_EQ(backend->now_us(), 0);
  backend->wait(no_deadline);
  EXPECT_EQ(sink_.take(), (Lines{"down B 98", "up B 98"}));
  EXPECT_EQ(backend->now_us(), 10000);
  backend->poll();  // at the end of the script a poll just returns
  EXPECT_EQ(sink_.take(), Lines{});
}

TEST_F(Headless, PollReadsNothingAfterCloseUntilTheProgramWaits) {
  // A FIFO driver that sends `close` must not have to send or close anything more.
  script("close\nkey a\n");
  auto backend = start();
  open(*backend, {"."});
  backend->poll();
  EXPECT_EQ(sink_.take(), Lines{"close"});
  backend->poll();
  EXPECT_EQ(sink_.take(), Lines{});
  backend->wait(no_deadline);  // a program that lives on after close reads on
  EXPECT_EQ(sink_.take(), (Lines{"down A 97", "up A 97"}));
}

TEST_F(Headless, WaitReturnsAfterTheFirstLineWithEvents) {
  script("sync\nkey a\nkey b\n");
  auto backend = start();
  backend->wait(no_deadline);
  EXPECT_EQ(sink_.take(), (Lines{"down A 97", "up A 97"}));
  EXPECT_EQ(replies(), Lines{"sync 0.000"});
  backend->wait(no_deadline);
  EXPECT_EQ(sink_.take(), (Lines{"down B 98", "up B 98"}));
}

// ---- the virtual clock ---------------------------------------------------------------

struct ClockStep {
  const char* call;  // "wait" (with deadline), "idle" or "poll"
  std::int64_t deadline;
  std::int64_t now_after;
  Lines events;
};

TEST_F(Headless, ClockFollowsDeadlinesAndScriptWaits) {
  script("wait 100\nkey x\nwait 50\nsync\nkey y\nwait 3\nsync\nkey z\n");
  const std::vector<ClockStep> steps = {
      {"wait", 30000, 30000, {}},  // a deadline before the wait's end: the clock goes there
      {"wait", 20000, 30000, {}},  // a deadline in the past: time never runs backwards
      {"idle", 0, 31000, {}},      // an empty poll lets 1 ms pass
      {"poll", 0, 31000, {}},      // polling lets none pass, reads nothing mid-wait
      // A deadline right at the wait's end: the script's next lines come first.
      {"wait", 100000, 100000, {"down X 120", "up X 120"}},
      {"wait", 120000, 120000, {}},  // starts `wait 50` at 100000, stops at the deadline
      {"wait", 160000, 150000, {"down Y 121", "up Y 121"}},  // ends it, sync, key y
      {"idle", 0, 151000, {}},                               // `wait 3` starts at 150000
      {"idle", 0, 152000, {}},
      // An empty poll's step that ends with the wait: sync and key z come first.
      {"idle", 0, 153000, {"down Z 122", "up Z 122"}},
  };
  auto backend = start();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const ClockStep& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + ": " + step.call);
    if (std::string(step.call) == "wait") backend->wait(step.deadline);
    if (std::string(step.call) == "idle") backend->idle();
    if (std::string(step.call) == "poll") backend->poll();
    EXPECT_EQ(backend->now_us(), step.now_after);
    EXPECT_EQ(sink_.take(), step.events);
  }
  EXPECT_EQ(replies(), (Lines{"sync 150.000", "sync 153.000"}));
}

// A script whose last wait ends with the program's leaves the program to go on: it is
// used up only when the program waits beyond it.
TEST_F(Headless, AScriptEndingWithTheProgramsWaitLetsItGoOn) {
  script("wait 100\n");
  auto backend = start();
  backend->wait(100000);
  EXPECT_EQ(backend->now_us(), 100000);
}

TEST_F(Headless, SyncRepliesTheVirtualTime) {
  script("sync\nwait 1015\nsync\nwait 0\nsync\nwait 2147483647\nsync\nkey q\n");
  auto backend = start();
  backend->wait(no_deadline);
  EXPECT_EQ(replies(),
            (Lines{"sync 0.000", "sync 1015.000", "sync 1015.000", "sync 2147484662.000"}));
}

TEST_F(Headless, WaitZeroStopsAPoll) {
  script("key a\nwait 0\nkey b\n");
  auto backend = start();
  backend->poll();
  EXPECT_EQ(sink_.take().size(), 2u);
  backend->poll();
  EXPECT_EQ(sink_.take(), Lines{});
  backend->idle();
  EXPECT_EQ(sink_.take(), (Lines{"down B 98", "up B 98"}));
  EXPECT_EQ(backend->now_us(), 0);
}

// ---- window lines --------------------------------------------------------------------

struct WindowStep {
  Lines events;
  Lines surface;  // empty: the surface is empty (null, 0 by 0)
};

// Drives a script one event-producing line per wait(); before each step the surface
// (when it has pixels) is painted white, so that "black" shows what a line cleared.
void check_steps(Backend& backend, Recorder& sink, const std::vector<WindowStep>& steps,
                 bool paint_white) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    Surface before = backend.surface(0);
    if (paint_white && before.pixels)
      paint(before, Lines(before.height, std::string(before.width, 'W')));
    backend.wait(no_deadline);
    EXPECT_EQ(sink.take(), steps[i].events);
    Surface after = backend.surface(0);
    if (steps[i].surface.empty()) {
      EXPECT_EQ(after.pixels, nullptr);
      EXPECT_EQ(after.width, 0);
      EXPECT_EQ(after.height, 0);
    } else {
      EXPECT_EQ(after.stride, after.width);
      EXPECT_EQ(map_of(after), steps[i].surface);
    }
  }
}

TEST_F(Headless, ResizeKeepsWhatFits) {
  script("resize 4 3\nresize 2 1\nresize 3 2\nresize 0 5\nresize 2 2\nresize 2 2\n");
  auto backend = start();
  open(*backend, {"RGB", "Wx."});
  check_steps(*backend, sink_,
              {
                  {{"resized 4 3"}, {"RGB.", "Wx..", "...."}},
                  {{"resized 2 1"}, {"RG"}},
                  {{"resized 3 2"}, {"RG.", "..."}},
                  {{"resized 0 5"}, {}},
                  {{"resized 2 2"}, {"..", ".."}},
                  {{"resized 2 2"}, {"..", ".."}},  // the same size keeps everything (black here)
              },
              false);
}

TEST_F(Headless, MinimizeRestoreExposeClose) {
  script(
      "minimize\n"
      "minimize\nrestore\n"  // a second minimize does nothing
      "restore\nexpose\n"    // a restore without a minimize does nothing
      "close\n"
      "minimize\n"
      "expose\nresize 3 1\n"  // no exposure while minimised; a resize brings the window back
      "minimize\nclose\n");
  auto backend = start();
  open(*backend, {"RG", "Bx"});
  check_steps(*backend, sink_,
              {
                  {{"resized 0 0"}, {}},
                  {{"resized 2 2"}, {"..", ".."}},  // back at the size before, black
                  {{"exposed"}, {"..", ".."}},      // cleared (it was painted white)
                  {{"close"}, {"WW", "WW"}},        // the close box changes no pixel
                  {{"resized 0 0"}, {}},
                  {{"resized 3 1"}, {"..."}},
                  {{"resized 0 0"}, {}},
                  {{"close"}, {}},  // a minimised window can be closed
              },
              true);
}

TEST_F(Headless, WindowLinesWithoutAWindowDoNothing) {
  script("resize 5 5\nminimize\nrestore\nexpose\nclose\nsnap a.png\nkey a\n");
  auto backend = start();
  backend->wait(no_deadline);
  EXPECT_EQ(sink_.take(), (Lines{"down A 97", "up A 97"}));
  EXPECT_EQ(backend->surface(0).pixels, nullptr);
}

// ---- snapshots -----------------------------------------------------------------------

TEST_F(Headless, SnapshotsRoundTrip) {
  const Lines map = {"RG.B", "W.xG", "BBGR"};
  script("snap " + path("a.png") + "\nsnap " + path("b.ppm") + "\nkey q\n");
  auto backend = start();
  open(*backend, map);
  backend->wait(no_deadline);
  EXPECT_EQ(read_png(path("a.png")), map);
  EXPECT_EQ(read_ppm(path("b.ppm")), map);
  EXPECT_EQ(replies(), (Lines{"snap " + path("a.png"), "snap " + path("b.ppm")}));
}

TEST_F(Headless, SnapshotShowsTheSurfaceAtThatInstant) {
  script("snap " + path("first.png") + "\nwait 5\nsnap " + path("second.ppm") + "\nkey q\n");
  auto backend = start();
  open(*backend, {"RG"});
  backend->poll();
  paint(backend->surface(0), {"Bx"});
  backend->wait(no_deadline);
  EXPECT_EQ(read_png(path("first.png")), Lines{"RG"});
  EXPECT_EQ(read_ppm(path("second.ppm")), Lines{"Bx"});
}

TEST_F(Headless, EmptySurfacesWriteNoFile) {
  script("snap " + path("before.png") + "\nwait 1\nminimize\nsnap " + path("minimised.png") +
         "\nsnappage " + path("page.ppm") + "\nkey q\n");
  auto backend = start();
  backend->poll();  // before the window opens
  int w, h;
  backend->open_window(0, "t", 0, 0, 2, 2, false, w, h);
  backend->wait(no_deadline);  // minimised
  backend->wait(no_deadline);  // no page was ever repainted from
  EXPECT_EQ(replies(), (Lines{"snap " + path("before.png") + " empty",
                              "snap " + path("minimised.png") + " empty",
                              "snappage " + path("page.ppm") + " empty"}));
  EXPECT_FALSE(exists("before.png"));
  EXPECT_FALSE(exists("minimised.png"));
  EXPECT_FALSE(exists("page.ppm"));
}

TEST_F(Headless, SnappageWritesTheLastRepaintSource) {
  script("snappage " + path("none.png") + "\nwait 1\nsnappage " + path("page.png") + "\nsnappage " +
         path("page.ppm") + "\nwait 1\nsnappage " + path("gone.png") + "\nminimize\n");
  auto backend = start();
  open(*backend, {"WW"});
  backend->poll();
  // A page of 3 by 2 pixels in rows of 5: the stride must be honoured.
  std::vector<std::uint32_t> page(10, colour_of('W'));
  Surface source{page.data(), 3, 2, 5};
  paint(source, {"RGB", "x.R"});
  backend->repainted_from(0, source);
  backend->wait(1500);
  backend->repainted_from(0, Surface{});
  backend->wait(no_deadline);
  EXPECT_EQ(read_png(path("page.png")), (Lines{"RGB", "x.R"}));
  EXPECT_EQ(read_ppm(path("page.ppm")), (Lines{"RGB", "x.R"}));
  EXPECT_FALSE(exists("none.png"));
  EXPECT_FALSE(exists("gone.png"));
  EXPECT_EQ(replies(),
            (Lines{"snappage " + path("none.png") + " empty", "snappage " + path("page.png"),
                   "snappage " + path("page.ppm"), "snappage " + path("gone.png") + " empty"}));
}

TEST_F(HeadlessDeath, SnapshotThatCannotBeWrittenStops) {
  ASSERT_EQ(symlink("/dev/full", path("full.png").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", path("full.ppm").c_str()), 0);
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"snap " + path("no/dir/a.png"),
       "snapshot " + path("no/dir/a.png") + ": cannot open: No such file or directory"},
      {"snap " + path("no/dir/a.ppm"),
       "snapshot " + path("no/dir/a.ppm") + ": cannot open: No such file or directory"},
      {"snap " + path("full.png"),
       "snapshot " + path("full.png") + ": cannot write: No space left on device"},
      {"snap " + path("full.ppm"),
       "snapshot " + path("full.ppm") + ": cannot write: No space left on device"},
      {"snappage " + dir_, "snapshot " + dir_ + ": cannot open: Is a directory"},
  };
  std::vector<std::uint32_t> page(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    script("sync\n" + c.line + "\nkey q\n");
    EXPECT_EXIT(
        {
          auto backend = start();
          int w = 0;
          int h = 0;
          backend->open_window(0, "t", 0, 0, 2, 2, false, w, h);
          backend->repainted_from(0, Surface{page.data(), 2, 2, 2});
          backend->wait(no_deadline);
        },
        ::testing::ExitedWithCode(2), "^BGI_SCRIPT line 2: " + c.message + "\n$");
    EXPECT_EQ(replies(), (Lines{"sync 0.000", "exit 2"})) << "no reply claims the snapshot";
  }
}

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Fills a surface with pixels that do not compress, so that its PNG is about as large
// as its PPM.
void paint_noise(const Surface& s) {
  std::uint32_t x = 12345;
  for (int y = 0; y < s.height; ++y)
    for (int i = 0; i < s.width; ++i)
      s.pixels[y * s.stride + i] = (x = x * 1664525u + 1013904223u) >> 8;
}

TEST_F(Headless, SnapshotReplacesAFileWholeKeepingItsPermissionsAndLinks) {
  const std::vector<std::uint32_t> old_pixels(2, colour_of('R'));
  const Surface old{const_cast<std::uint32_t*>(old_pixels.data()), 2, 1, 2};
  std::filesystem::create_directory(path("real"));
  ASSERT_EQ(plat::backend::image_file::write(path("kept.png"), old), "");
  ASSERT_EQ(plat::backend::image_file::write(path("real/linked.ppm"), old), "");
  ASSERT_EQ(::chmod(path("kept.png").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("real/linked.ppm", path("link.ppm").c_str()), 0);
  ::umask(022);
  const Lines map = {"GB", "xW"};
  script("snap " + path("kept.png") + "\nsnap " + path("link.ppm") + "\nsnap " + path("new.png") +
         "\nkey q\n");
  auto backend = start();
  open(*backend, map);
  backend->wait(no_deadline);
  EXPECT_EQ(read_png(path("kept.png")), map);
  EXPECT_EQ(std::filesystem::status(path("kept.png")).permissions(), std::filesystem::perms(0640));
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.ppm"))) << "the link stays a link";
  EXPECT_EQ(read_ppm(path("real/linked.ppm")), map) << "the file it names is replaced";
  EXPECT_EQ(std::filesystem::status(path("new.png")).permissions(), std::filesystem::perms(0644))
      << "a new file has what opening it under the umask gives";
  // Nothing else is left beside them.
  EXPECT_EQ(support::names_in(dir_),
            (Lines{"kept.png", "link.ppm", "new.png", "real", "reply", "script"}));
  EXPECT_EQ(support::names_in(path("real")), Lines{"linked.ppm"});
}

// A snapshot that cannot be written stops the run as before, and leaves the file that
// stood at its path byte for byte as it was, with nothing of the new one beside it: a
// disk that fills (a file size limit), a folder that cannot be written, a file that
// cannot be written.
TEST_F(HeadlessDeath, SnapshotThatFailsLeavesTheOldFileAsItWas) {
  enum class Failure { disk_full, folder_locked, file_read_only };
  struct Case {
    const char* name;
    Failure failure;
    bool old_file;  // a file stands at the path before
    const char* reason;
  };
  const Case cases[] = {
      {"disk full", Failure::disk_full, true, "cannot write: File too large"},
      {"disk full, a new file", Failure::disk_full, false, "cannot write: File too large"},
      {"folder locked", Failure::folder_locked, true, "cannot open: Permission denied"},
      {"folder locked, a new file", Failure::folder_locked, false,
       "cannot open: Permission denied"},
      {"file read-only", Failure::file_read_only, true, "cannot open: Permission denied"},
  };
  // The run gives up root for the locked cases: everything else must stay reachable.
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const std::vector<std::uint32_t> old_pixels = {colour_of('R'), colour_of('G')};
  const Surface old{const_cast<std::uint32_t*>(old_pixels.data()), 2, 1, 2};
  for (const Case& c : cases) {
    for (const char* name : {"shot.png", "shot.ppm"}) {
      SCOPED_TRACE(std::string(c.name) + ": " + name);
      const std::string folder = path("shots"), file = folder + "/" + name;
      std::filesystem::remove_all(folder);
      ASSERT_TRUE(std::filesystem::create_directory(folder));
      ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
      if (c.old_file) {
        ASSERT_EQ(plat::backend::image_file::write(file, old), "");
      }
      const std::string before = c.old_file ? contents(file) : "";
      if (c.failure == Failure::folder_locked) {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
      }
      if (c.failure == Failure::file_read_only) {
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
      }
      script("sync\nsnap " + file + "\nkey q\n");
      std::filesystem::remove(path("reply"));  // made afresh by the run, as whoever it runs as
      EXPECT_EXIT(
          {
            if (c.failure == Failure::disk_full) {
              support::limit_file_size(16384);  // a 100 by 100 snapshot takes 30000 bytes
            } else {
              support::give_up_privileges();
            }
            auto backend = start();
            int w = 0;
            int h = 0;
            backend->open_window(0, "t", 0, 0, 100, 100, false, w, h);
            paint_noise(backend->surface(0));
            backend->wait(no_deadline);
          },
          ::testing::ExitedWithCode(2),
          "^BGI_SCRIPT line 2: snapshot " + file + ": " + c.reason + "\n$");
      EXPECT_EQ(replies(), (Lines{"sync 0.000", "exit 2"})) << "no reply claims the snapshot";
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
      EXPECT_EQ(support::names_in(folder), c.old_file ? Lines{name} : Lines{})
          << "nothing of the new file is left";
      if (c.old_file) {
        const std::string after = contents(file);
        EXPECT_TRUE(after == before)
            << "the old file is not as it was: " << after.size() << " bytes, not " << before.size();
      }
    }
  }
}

// ---- replies that cannot be written ---------------------------------------------------

// A reply that cannot be written ends the run with status 2 and one line, whichever
// reply it is, `exit` included: a driver must never take a missing line for an
// answer. No later reply is tried.
TEST_F(HeadlessDeath, ReplyThatCannotBeWrittenStopsWithStatus2) {
  setenv("BGI_REPLY", "/dev/full", 1);
  script("sync\nkey q\n");
  EXPECT_EXIT(start()->wait(no_deadline), ::testing::ExitedWithCode(2),
              "^BGI_REPLY=/dev/full: cannot write `sync 0.000`: No space left on device\n$");
  script("snap " + path("shot.ppm") + "\nkey q\n");
  EXPECT_EXIT(
      {
        auto backend = start();
        open(*backend, {"R"});
        backend->wait(no_deadline);
      },
      ::testing::ExitedWithCode(2),
      "^BGI_REPLY=/dev/full: cannot write `snap " + path("shot.ppm") +
          "`: No space left on device\n$");
  for (int status : {0, 7}) {
    SCOPED_TRACE(status);
    script("key q\n");
    EXPECT_EXIT(
        {
          start()->wait(no_deadline);
          std::exit(status);
        },
        ::testing::ExitedWithCode(2),
        "^BGI_REPLY=/dev/full: cannot write `exit " + std::to_string(status) +
            "`: No space left on device\n$");
  }
}

// ---- how a script ends ---------------------------------------------------------------

TEST_F(HeadlessDeath, UsedUpScriptStopsWithStatus3) {
  // Without a script the first wait ends the program.
  EXPECT_EXIT(start()->idle(), ::testing::ExitedWithCode(3),
              "^no BGI_SCRIPT: the script is used up while the program waits \\(0 lines read\\)");
  EXPECT_EQ(replies(), Lines{"exit 3"});

  script("key a\n# the end, without a close");
  EXPECT_EXIT(
      {
        auto backend = start();
        backend->poll();  // a poll at the end of the script does not stop the program
        backend->poll();
        backend->wait(backend->now_us() + 5000000);  // a pending deadline does not help
      },
      ::testing::ExitedWithCode(3), "used up while the program waits \\(2 lines read\\)");

  script("wait 5");
  EXPECT_EXIT(start()->wait(no_deadline), ::testing::ExitedWithCode(3), "\\(1 line read\\)");
}

TEST_F(HeadlessDeath, MalformedLineStopsWithItsLineNumber) {
  struct Case {
    std::string script;
    std::string message;  // the whole of stderr
  };
  const std::vector<Case> cases = {
      {"sync\n\nwait x\nsync\n", "BGI_SCRIPT line 3: `x` is not a number: wait x\n"},
      {"sync\r\n# c\r\nbogus 1\r\nsync\r\n",
       "BGI_SCRIPT line 3: unknown command `bogus`: bogus 1\n"},
      {"sync\nkey F13", "BGI_SCRIPT line 2: unknown key `F13`: key F13\n"},
      {"sync\n" + std::string(2 << 20, 'w') + "\nsync\n",
       "BGI_SCRIPT line 2: line longer than 1 MiB: " + std::string(80, 'w') + "...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    script(c.script);
    EXPECT_EXIT(start()->wait(no_deadline), ::testing::ExitedWithCode(2), "^" + c.message + "$");
    // The lines before it ran; the malformed line and all after it did not.
    EXPECT_EQ(replies(), (Lines{"sync 0.000", "exit 2"}));
  }
}

TEST_F(HeadlessDeath, ExitStatusIsReplied) {
  script("sync\nkey q\n");
  for (int status : {0, 1, 5, 300}) {
    SCOPED_TRACE(status);
    EXPECT_EXIT(
        {
          auto backend = start();
          backend->wait(no_deadline);
          std::exit(status);
        },
        ::testing::ExitedWithCode(status & 0xff), "");
    EXPECT_EQ(replies(), (Lines{"sync 0.000", "exit " + std::to_string(status & 0xff)}));
  }
  // The backend may be gone by the time the program ends: the reply still comes.
  EXPECT_EXIT(
      {
        start()->wait(no_deadline);
        std::exit(4);
      },
      ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(replies(), (Lines{"sync 0.000", "exit 4"}));
}

// ---- a driver talking through FIFOs --------------------------------------------------

// Reads one line (without its line feed) from a FIFO; empty at end of file, or when
// nothing comes for a long time (a guard against a hung test, not a timing check).
std::string read_line(int fd) {
  std::string line;
  char c;
  pollfd ready{fd, POLLIN, 0};
  while (::poll(&ready, 1, 30000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

void send(int fd, const std::string& text) {
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST_F(Headless, DriverTalksThroughFifos) {
  ASSERT_EQ(mkfifo(path("reply").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(path("script").c_str(), 0600), 0);
  setenv("BGI_SCRIPT", path("script").c_str(), 1);
  Lines answers;
  std::thread driver([&] {
    // In the order a driver must: the reply channel first, then the script.
    int replies = ::open(path("reply").c_str(), O_RDONLY | O_CLOEXEC);
    int commands = ::open(path("script").c_str(), O_WRONLY | O_CLOEXEC);
    send(commands, "sync\n");
    answers.push_back(read_line(replies));  // the backend waits for the next line meanwhile
    send(commands, "wait 20\nsnap " + path("shot.png") + "\n");
    answers.push_back(read_line(replies));
    answers.push_back(exists("shot.png") ? "file written" : "no file");
    if (answers[0].empty() || answers[1].empty()) {
      ::close(commands);  // no answer: end the script, so the program stops instead of hanging
      ::close(replies);
      return;
    }
    ::close(replies);  // the driver stops listening: replies must not kill the program
    send(commands, "sync\nkey q");
    ::close(commands);
  });
  auto backend = start();  // blocks until the driver has opened both FIFOs
  open(*backend, {"RG", "Bx"});
  backend->wait(no_deadline);
  driver.join();
  EXPECT_EQ(answers, (Lines{"sync 0.000", "snap " + path("shot.png"), "file written"}));
  EXPECT_EQ(sink_.take(), (Lines{"down Q 113", "up Q 113"}));
  EXPECT_EQ(backend->now_us(), 20000);
  EXPECT_EQ(read_png(path("shot.png")), (Lines{"RG", "Bx"}));
}

}  // namespace
