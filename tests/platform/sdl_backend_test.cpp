// The SDL backend through its interface, on a real window of a fresh X server: what
// the desktop's keys, buttons and window changes become, what present() puts on the
// screen, and how wait() keeps its deadline; at BGI_SCALE=2, the sizes and positions
// it reports and takes; the screenshot key, which gives no event.
#include "backend.h"
#include "temp_dir.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::backend::Area;
using plat::backend::Backend;
using plat::backend::Button;
using plat::backend::Event;
using plat::backend::Key;
using plat::backend::Surface;
using namespace std::chrono_literals;
using Kind = Event::Kind;

constexpr const char* title = "Windows BGI";

struct Recorder final : plat::backend::EventSink {
  std::vector<Event> events;
  void backend_event(const Event& event) override { events.push_back(event); }
};

std::vector<int> characters(const std::vector<Event>& events) {
  std::vector<int> out;
  for (const Event& e : events)
    if (e.kind == Kind::key_down && e.character >= 0) out.push_back(e.character);
  return out;
}

bool has(const std::vector<Event>& events, Kind kind) {
  for (const Event& e : events)
    if (e.kind == kind) return true;
  return false;
}

class SdlBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!support::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    server_ = std::make_unique<support::XServer>();
    ::setenv("BGI_SCALE", scale_setting(), 1);
    backend_ = plat::backend::make_sdl();
    backend_->set_sink(&recorder_);
    backend_->open_window(0, title, 0, 0, 640, 480, false, client_width_, client_height_);
    const auto info = server_->wait_window(title);
    ASSERT_TRUE(info) << "no window titled " << title;
    window_ = *info;
    // Keyboard input goes to the focused window; there is no window manager to give
    // it focus, so the test does.
    ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", id()}));
    ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::focus_in); }));
    recorder_.events.clear();
  }

  void TearDown() override {
    backend_.reset();
    server_.reset();
    ::unsetenv("BGI_SCALE");
  }

  virtual const char* scale_setting() const { return "1"; }

  std::string id() const { return std::to_string(window_.id); }

  // Lets the backend hand up events until `done` holds for what arrived (bounded).
  bool pump_until(const std::function<bool(const std::vector<Event>&)>& done) {
    const std::int64_t limit = backend_->now_us() + 5'000'000;
    backend_->poll();
    while (!done(recorder_.events)) {
      const std::int64_t now = backend_->now_us();
      if (now >= limit) return false;
      backend_->wait(std::min(limit, now + 50'000));
    }
    return true;
  }

  // Types `keys` and then a full stop, which marks that all of their events have
  // arrived, and returns the characters before it. The backend keeps pumping while
  // xdotool types, as a running program does: xdotool maps a character missing from
  // the keyboard map to a spare key only for the moment it types it.
  std::vector<int> type(const std::string& keys, std::vector<Event>* events = nullptr) {
    recorder_.events.clear();
    std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
    std::istringstream words(keys);
    for (std::string key; words >> key;) argv.push_back(key);
    argv.push_back("period");
    support::Child typist(argv);
    const bool ended = pump_until([](const auto& ev) {
      const auto chars = characters(ev);
      return !chars.empty() && chars.back() == '.';
    });
    EXPECT_TRUE(ended) << "no full stop after " << keys;
    EXPECT_EQ(typist.wait_for(5s), 0);
    if (events) *events = recorder_.events;
    auto got = characters(recorder_.events);
    if (!got.empty() && got.back() == '.') got.pop_back();
    return got;
  }

  // Paints the whole surface in one colour.
  static void fill(const Surface& s, std::uint32_t colour) {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) s.pixels[y * s.stride + x] = colour;
  }

  // A small map of the screen's pixels: one character per pixel, by `legend`.
  std::vector<std::string> screen_map(int left, int top, int right, int bottom,
                                      const std::vector<std::pair<std::uint32_t, char>>& legend) {
    const auto shot = server_->screenshot(window_.id);
    if (!shot) return {"no screenshot"};
    std::vector<std::string> rows;
    for (int y = top; y < bottom; ++y) {
      std::string row;
      for (int x = left; x < right; ++x) {
        char c = '?';
        for (const auto& [colour, mark] : legend)
          if (shot->at(x, y) == colour) c = mark;
        row += c;
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::unique_ptr<support::XServer> server_;
  Recorder recorder_;
  std::unique_ptr<Backend> backend_;
  int client_width_ = 0, client_height_ = 0;
  support::WindowInfo window_;
};

TEST_F(SdlBackend, OpensTheRequestedClientAreaOnTheDisplay) {
  EXPECT_EQ(client_width_, 640);
  EXPECT_EQ(client_height_, 480);
  EXPECT_EQ(window_.width, 640);
  EXPECT_EQ(window_.height, 480);
  EXPECT_EQ(window_.x, 0);
  EXPECT_EQ(window_.y, 0);
  int w = 0, h = 0;
  backend_->screen_size(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  const Surface s = backend_->surface(0);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_GE(s.stride, 640);
}

// Without a window manager nothing maximises the window: after its bounded wait for
// one, the backend reports the size the window really has.
TEST_F(SdlBackend, MaximisedWindowReportsTheSizeItGot) {
  backend_->close_window(0);
  int w = 0, h = 0;
  backend_->open_window(0, title, 0, 0, 300, 200, true, w, h);
  const auto info = server_->wait_window(title);
  ASSERT_TRUE(info);
  EXPECT_EQ(w, info->width);
  EXPECT_EQ(h, info->height);
  EXPECT_EQ(backend_->surface(0).width, info->width);
}

// With no window manager to move it, the window opens where it was asked to.
TEST_F(SdlBackend, WindowOpensAtTheGivenPosition) {
  backend_->close_window(0);
  int w = 0, h = 0;
  backend_->open_window(0, "Placed", 120, 80, 300, 200, false, w, h);
  const auto info = server_->wait_window("Placed");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->x, 120);
  EXPECT_EQ(info->y, 80);
  EXPECT_EQ(info->width, 300);
  EXPECT_EQ(info->height, 200);
}

// Each key press gives its character once, as the desktop translates it: printable
// keys through text input, control keys and Ctrl+letter from the key itself.
TEST_F(SdlBackend, KeysGiveTheirCharactersOnce) {
  struct Case {
    const char* keys;
    std::vector<int> characters;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"shift+a", {'A'}},
      {"space", {' '}},
      {"Escape", {27}},
      {"Return", {13}},
      {"KP_Enter", {13}},
      {"BackSpace", {8}},
      {"Tab", {9}},
      {"ctrl+c", {3}},
      {"ctrl+z", {26}},
      {"ctrl+shift+a", {1}},
      {"Left", {}},
      {"F5", {}},
      {"Shift_L", {}},
      {"Control_L", {}},
      {"eacute", {0xE9}},
      {"EuroSign", {0x80}},
      {"Greek_alpha", {}},  // not in code page 1252: dropped
  };
  for (const Case& c : cases) EXPECT_EQ(type(c.keys), c.characters) << c.keys;
}

TEST_F(SdlBackend, KeysWithoutCharacterKeepTheirIdentity) {
  std::vector<Event> events;
  EXPECT_TRUE(type("Left F12", &events).empty());
  std::vector<Key> downs, ups;
  for (const Event& e : events) {
    if (e.kind == Kind::key_down && e.character < 0) downs.push_back(e.key);
    if (e.kind == Kind::key_up) ups.push_back(e.key);
  }
  ASSERT_GE(downs.size(), 2u);
  EXPECT_EQ(downs[0], Key::left);
  EXPECT_EQ(downs[1], Key::f12);
  ASSERT_GE(ups.size(), 2u);
  EXPECT_EQ(ups[0], Key::left);
  EXPECT_EQ(ups[1], Key::f12);
}

TEST_F(SdlBackend, HeldKeyRepeatsItsCharacter) {
  // The server's auto-repeat: after its delay (660 ms by default) 25 repeats a second.
  ASSERT_TRUE(server_->xdotool({"keydown", "b", "sleep", "1", "keyup", "b", "key", "period"}));
  ASSERT_TRUE(pump_until([](const auto& ev) {
    const auto chars = characters(ev);
    return !chars.empty() && chars.back() == '.';
  }));
  auto got = characters(recorder_.events);
  got.pop_back();
  EXPECT_GE(got.size(), 3u);
  for (int c : got) EXPECT_EQ(c, 'b');
}

// Buttons and moves in client coordinates; a release outside the client area is
// reported where it happened (outside), for the platform to drop.
TEST_F(SdlBackend, ButtonsAndMovesInClientCoordinates) {
  struct Expected {
    Kind kind;
    Button button;
    int x, y;
  };
  struct Case {
    std::vector<std::string> actions;
    std::vector<Expected> buttons;
  };
  const Case cases[] = {
      {{"click", "1"}, {{Kind::button_down, Button::left, 200, 150}, {Kind::button_up, Button::left, 200, 150}}},
      {{"click", "3"}, {{Kind::button_down, Button::right, 200, 150}, {Kind::button_up, Button::right, 200, 150}}},
      {{"click", "2"}, {{Kind::button_down, Button::middle, 200, 150}, {Kind::button_up, Button::middle, 200, 150}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actions[1]);
    recorder_.events.clear();
    std::vector<std::string> args{"mousemove", "--window", id(), "200", "150"};
    args.insert(args.end(), c.actions.begin(), c.actions.end());
    ASSERT_TRUE(server_->xdotool(args));
    ASSERT_TRUE(pump_until([&](const auto& ev) {
      std::size_t n = 0;
      for (const Event& e : ev) n += e.kind == Kind::button_down || e.kind == Kind::button_up;
      return n >= c.buttons.size();
    }));
    std::size_t i = 0;
    for (const Event& e : recorder_.events) {
      if (e.kind != Kind::button_down && e.kind != Kind::button_up) continue;
      ASSERT_LT(i, c.buttons.size());
      EXPECT_EQ(e.kind, c.buttons[i].kind);
      EXPECT_EQ(e.button, c.buttons[i].button);
      EXPECT_EQ(e.x, c.buttons[i].x);
      EXPECT_EQ(e.y, c.buttons[i].y);
      ++i;
    }
  }

  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"mousemove", "--window", id(), "321", "123"}));
  ASSERT_TRUE(pump_until([](const auto& ev) {
    return !ev.empty() && ev.back().kind == Kind::pointer_move && ev.back().x == 321 &&
           ev.back().y == 123;
  }));

  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"mousemove", "--window", id(), "300", "200", "mousedown", "1",
                                "mousemove", "900", "700", "mouseup", "1"}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::button_up); }));
  // SDL itself keeps a pointer dragged outside on the window's border; none of that
  // may come up as a position inside.
  const Event* down = nullptr;
  const Event* up = nullptr;
  for (const Event& e : recorder_.events) {
    if (e.kind == Kind::button_down) down = &e;
    if (e.kind == Kind::button_up) up = &e;
    const bool inside = e.x >= 0 && e.y >= 0 && e.x < 640 && e.y < 480;
    if (e.kind == Kind::pointer_move && inside) {
      EXPECT_EQ(e.x, 300);
      EXPECT_EQ(e.y, 200);
    }
  }
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->x, 300);
  EXPECT_EQ(down->y, 200);
  EXPECT_TRUE(up->x < 0 || up->y < 0 || up->x >= 640 || up->y >= 480)
      << "release at " << up->x << ", " << up->y;
}

TEST_F(SdlBackend, ResizeGivesTheNewSizeAndANewSurface) {
  ASSERT_TRUE(server_->xdotool({"windowsize", "--sync", id(), "800", "600"}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::resized); }));
  const Event* last = nullptr;
  for (const Event& e : recorder_.events)
    if (e.kind == Kind::resized) last = &e;
  EXPECT_EQ(last->width, 800);
  EXPECT_EQ(last->height, 600);
  const Surface s = backend_->surface(0);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  fill(s, 0x00336699);
  const Area all{0, 0, 800, 600};
  backend_->present(0, {&all, 1});
  const auto shot = server_->screenshot(window_.id);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 800);
  ASSERT_EQ(shot->height, 600);
  EXPECT_EQ(shot->at(0, 0), 0x336699u);
  EXPECT_EQ(shot->at(799, 599), 0x336699u);
}

// Unmapping is what minimising does to a window: 0 by 0 and no surface; mapping it
// again gives the size back and asks for a repaint.
TEST_F(SdlBackend, MinimiseAndRestore) {
  ASSERT_TRUE(server_->xdotool({"windowunmap", "--sync", id()}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::resized); }));
  EXPECT_EQ(recorder_.events.back().width, 0);
  EXPECT_EQ(recorder_.events.back().height, 0);
  EXPECT_EQ(backend_->surface(0).pixels, nullptr);

  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"windowmap", "--sync", id()}));
  ASSERT_TRUE(pump_until([](const auto& ev) {
    return has(ev, Kind::resized) && has(ev, Kind::exposed);
  }));
  for (const Event& e : recorder_.events)
    if (e.kind == Kind::resized) {
      EXPECT_EQ(e.width, 640);
      EXPECT_EQ(e.height, 480);
    }
  EXPECT_EQ(backend_->surface(0).width, 640);
}

TEST_F(SdlBackend, FocusComesAndGoes) {
  ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", std::to_string(server_->root_window())}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::focus_out); }));
  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", id()}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::focus_in); }));
}

TEST_F(SdlBackend, CloseBoxComesOnce) {
  ASSERT_TRUE(server_->request_close(window_.id));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::close_box); }));
  // Let anything else SDL has to say about it arrive.
  backend_->wait(backend_->now_us() + 100'000);
  int close_boxes = 0;
  for (const Event& e : recorder_.events) close_boxes += e.kind == Kind::close_box;
  EXPECT_EQ(close_boxes, 1);
  backend_->close_window(0);
  EXPECT_FALSE(server_->wait_window(title, nullptr, 0ms));
}

// present() shows exactly the given areas, clipped to the surface.
TEST_F(SdlBackend, PresentShowsOnlyTheGivenAreas) {
  Surface s = backend_->surface(0);
  fill(s, 0);
  const Area all{0, 0, 640, 480};
  backend_->present(0, {&all, 1});
  fill(s, 0x000000FF);
  const Area areas[] = {{2, 1, 5, 3}, {-4, -4, 1, 1}, {638, 478, 900, 900}, {6, 6, 6, 9}};
  backend_->present(0, areas);
  const std::vector<std::pair<std::uint32_t, char>> legend{{0, '.'}, {0xFF, 'B'}};
  const std::vector<std::string> top_left{
      "B.......",
      "..BBB...",
      "..BBB...",
      "........",
  };
  EXPECT_EQ(screen_map(0, 0, 8, 4, legend), top_left);
  const std::vector<std::string> bottom_right{
      "....",
      "....",
      "..BB",
      "..BB",
  };
  EXPECT_EQ(screen_map(636, 476, 640, 480, legend), bottom_right);
}

TEST_F(SdlBackend, WaitKeepsItsDeadline) {
  for (std::int64_t span : {1'500, 15'625, 40'000}) {
    const std::int64_t deadline = backend_->now_us() + span;
    backend_->wait(deadline);
    EXPECT_GE(backend_->now_us(), deadline) << "woke early from a wait of " << span << " us";
  }
  // A wheel turn is an SDL event that gives none of ours: the wait goes on.
  ASSERT_TRUE(server_->xdotool({"mousemove", "--window", id(), "10", "10"}));
  ASSERT_TRUE(pump_until([](const auto& ev) { return has(ev, Kind::pointer_move); }));
  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"click", "4"}));
  const std::int64_t deadline = backend_->now_us() + 300'000;
  backend_->wait(deadline);
  EXPECT_GE(backend_->now_us(), deadline);
  EXPECT_TRUE(recorder_.events.empty());
}

// A program that computes and polls, never waiting, gets its input as it comes: keys
// as they are typed, and a focus loss that SDL holds back for a moment before it tells.
TEST_F(SdlBackend, PollingAloneHandsUpInput) {
  const auto poll_until = [&](const std::function<bool(const std::vector<Event>&)>& done) {
    const std::int64_t limit = backend_->now_us() + 5'000'000;
    while (!done(recorder_.events) && backend_->now_us() < limit) {
      backend_->poll();
      std::this_thread::sleep_for(100us);  // the program's own work between polls
    }
    return done(recorder_.events);
  };
  support::Child typist({"xdotool", "key", "--delay", "30", "a", "b", "period"});
  EXPECT_TRUE(poll_until([](const auto& ev) {
    const auto chars = characters(ev);
    return !chars.empty() && chars.back() == '.';
  }));
  EXPECT_EQ(characters(recorder_.events), (std::vector<int>{'a', 'b', '.'}));
  EXPECT_EQ(typist.wait_for(5s), 0);
  recorder_.events.clear();
  ASSERT_TRUE(server_->xdotool({"windowfocus", "--sync", std::to_string(server_->root_window())}));
  EXPECT_TRUE(poll_until([](const auto& ev) { return has(ev, Kind::focus_out); }));
}

TEST_F(SdlBackend, WaitWithoutDeadlineEndsWithAnEvent) {
  support::Child typist({"xdotool", "sleep", "0.2", "key", "x"});
  backend_->wait(plat::backend::no_deadline);
  EXPECT_FALSE(recorder_.events.empty());
  EXPECT_EQ(typist.wait_for(5s), 0);
}

}  // namespace

namespace {

// The screenshot key saves a picture of the surface in the current folder and hands
// up nothing at all: no key down, no key up, no character.
TEST_F(SdlBackend, PrintScreenGivesNoEvent) {
  Surface s = backend_->surface(0);
  fill(s, 0x00336699);
  support::TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::vector<Event> events;
  EXPECT_EQ(type("Print shift+Print a", &events), (std::vector<int>{'a'}));
  std::filesystem::current_path(before);
  // Shift, the a and the full stop (whose release comes after the typing is over):
  // none of the screenshot key.
  std::vector<Key> ups;
  for (const Event& e : events)
    if (e.kind == Kind::key_up) ups.push_back(e.key);
  EXPECT_EQ(ups, (std::vector<Key>{Key::shift, Key::letter_a}));
  std::vector<Key> downs;
  for (const Event& e : events)
    if (e.kind == Kind::key_down && e.character < 0) downs.push_back(e.key);
  EXPECT_EQ(downs, (std::vector<Key>{Key::shift, Key::letter_a, Key::other}));
  std::vector<std::filesystem::path> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    pictures.push_back(entry.path());
  ASSERT_EQ(pictures.size(), 2u);  // one per press, the second beside the first
  for (const auto& path : pictures) {
    const auto picture = support::read_png(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    EXPECT_EQ(picture->at(0, 0), 0x336699u);
    EXPECT_EQ(picture->at(639, 479), 0x336699u);
  }
}

class ScaledSdlBackend : public SdlBackend {
 protected:
  const char* scale_setting() const override { return "2"; }
};

// The program's sizes and positions are the screen's halved: the screen, the client
// area and its surface, where a window opens, and the pointer.
TEST_F(ScaledSdlBackend, ReportsAndTakesHalfSizes) {
  EXPECT_EQ(client_width_, 640);
  EXPECT_EQ(client_height_, 480);
  EXPECT_EQ(window_.width, 1280);
  EXPECT_EQ(window_.height, 960);
  int w = 0, h = 0;
  backend_->screen_size(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 512);
  const Surface s = backend_->surface(0);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);

  ASSERT_TRUE(server_->xdotool({"mousemove", "--window", id(), "321", "123"}));
  ASSERT_TRUE(pump_until([](const auto& ev) {
    return !ev.empty() && ev.back().kind == Kind::pointer_move && ev.back().x == 160 &&
           ev.back().y == 61;
  }));

  backend_->close_window(0);
  backend_->open_window(0, "Placed", 60, 40, 150, 100, false, w, h);
  EXPECT_EQ(w, 150);
  EXPECT_EQ(h, 100);
  const auto info = server_->wait_window("Placed");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->x, 120);
  EXPECT_EQ(info->y, 80);
  EXPECT_EQ(info->width, 300);
  EXPECT_EQ(info->height, 200);
}

// present() shows each given area of the surface as two by two pixels, clipped to the
// surface, and nothing else.
TEST_F(ScaledSdlBackend, PresentShowsEachAreaDoubled) {
  Surface s = backend_->surface(0);
  fill(s, 0);
  const Area all{0, 0, 640, 480};
  backend_->present(0, {&all, 1});
  fill(s, 0x000000FF);
  const Area areas[] = {{1, 0, 3, 1}, {-4, -4, 1, 1}, {639, 479, 900, 900}};
  backend_->present(0, areas);
  const std::vector<std::pair<std::uint32_t, char>> legend{{0, '.'}, {0xFF, 'B'}};
  const std::vector<std::string> top_left{
      "BBBBBB..",
      "BBBBBB..",
      "........",
  };
  EXPECT_EQ(screen_map(0, 0, 8, 3, legend), top_left);
  const std::vector<std::string> bottom_right{
      "....",
      "....",
      "..BB",
      "..BB",
  };
  EXPECT_EQ(screen_map(1276, 956, 1280, 960, legend), bottom_right);
}

// With `auto` the factor is the largest at which the window with its frame fits the
// desktop (1280 by 1024 here): 2 for 636 by 498, 1 for 640 by 480.
TEST(SdlBackendAuto, PicksTheFactorForEachWindow) {
  if (!support::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
  support::XServer server;
  ::setenv("BGI_SCALE", "auto", 1);
  auto backend = plat::backend::make_sdl();
  ::unsetenv("BGI_SCALE");
  Recorder recorder;
  backend->set_sink(&recorder);
  struct Case {
    int width, height, window_width, window_height, screen_width;
  };
  for (const Case& c : {Case{636, 498, 1272, 996, 640}, Case{640, 480, 640, 480, 1280}}) {
    int w = 0, h = 0;
    backend->open_window(0, title, 0, 0, c.width, c.height, false, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    const auto info = server.wait_window(title);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, c.window_width);
    EXPECT_EQ(info->height, c.window_height);
    int sw = 0, sh = 0;
    backend->screen_size(sw, sh);
    EXPECT_EQ(sw, c.screen_width);
    backend->close_window(0);
  }
}

}  // namespace
