// The example programs of examples/, each run headless on a script of its own, as a
// person would run it: their pictures against references (only the parts that do not
// depend on the machine's clock) and their exit statuses.
//
// A case's script is sent a line at a time; a line `check NAME` takes a snapshot and
// compares it with the reference NAME, and `check NAME X Y W H` compares only that
// area of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "headless_session.h"
#include "references.h"

namespace {

const support::References references(BGI_SOURCE_DIR "/tests/examples/ref");

struct Example {
  const char* name;
  std::vector<std::string> arguments;
  const char* script;
  int status;
};

void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, ShowWhatTheirAuthorsMeant) {
  const Example& e = GetParam();
  std::vector<std::string> argv{BGI_BUILD_DIR "/examples/" + std::string(e.name)};
  argv.insert(argv.end(), e.arguments.begin(), e.arguments.end());
  support::HeadlessSession session(argv, "1280x800");
  // A program that polls between its waits reads its last key at its next wait.
  std::istringstream script(e.script + std::string("wait 1500\n"));
  for (std::string line; std::getline(script, line);) {
    std::istringstream words(line);
    std::string command, name;
    words >> command;
    if (command != "check") {
      session.send(line);
      continue;
    }
    words >> name;
    support::Image picture = session.snap();
    support::Area area{};
    if (words >> area.x >> area.y >> area.width >> area.height) picture = crop(picture, area);
    EXPECT_EQ(references.compare(picture, name), "") << line;
  }
  EXPECT_EQ(session.finish(), std::optional<int>(e.status));
}

const Example examples[] = {
    // The top of the dial, which the hands (they show the machine's time) never reach.
    {"clock", {}, "wait 100\ncheck clock-top 300 0 300 68\nkey a\n", 0},
    {"bounce", {}, "wait 200\ncheck bounce\nwait 300\ncheck bounce-later\nkey Esc\n", 0},
    {"paint",
     {},
     "wait 50\nclick 10 100\nwait 20\npress 100 100\nwait 20\nmove 200 150\nwait 20\n"
     "move 300 100\nwait 20\nrelease 300 100\nwait 20\ncheck paint\nkey Esc\n",
     0},
    {"snake", {}, "wait 500\nkey Down\nwait 300\nkey Left\nwait 300\ncheck snake\nkey Esc\n", 0},
    {"barchart", {}, "wait 50\ncheck barchart\nkey a\n", 0},
    {"house", {}, "wait 50\ncheck house\nkey a\n", 0},
    {"viewer", {BGI_SOURCE_DIR "/examples/picture.png"}, "wait 50\ncheck viewer\nkey a\n", 0},
    {"viewer", {"/nonexistent/picture.png"}, "wait 50\ncheck viewer-missing\nkey a\n", 1},
    {"tictactoe",
     {},
     "wait 50\nclick 200 120\nwait 20\nclick 320 120\nwait 20\nclick 200 240\nwait 20\n"
     "click 320 240\nwait 20\nclick 200 360\nwait 50\ncheck tictactoe\nkey a\n",
     0},
    {"pong", {}, "wait 300\ncheck pong\nkey Up\nwait 100\ncheck pong-up\nkey Esc\n", 0},
    {"lines", {}, "wait 50\nmove 700 100\nwait 50\nmove 800 300\nwait 50\ncheck lines\nkey a\n", 0},
    {"colours", {}, "wait 50\ncheck colours\nkey a\nwait 50\ncheck colours-background\nkey a\n", 0},
    {"fonts", {}, "wait 50\ncheck fonts\nkey a\n", 0},
    {"pies", {}, "wait 50\ncheck pies\nkey a\nwait 50\ncheck pies-cleared\nkey a\n", 0},
    {"info", {}, "wait 50\ncheck info\nkey a\n", 0},
    // The classic screen's programs, drawn with its fonts and palette.
    {"cottage", {}, "wait 50\ncheck cottage\nkey a\n", 0},
    {"sales", {}, "wait 50\ncheck sales\nkey a\n", 0},
    {"sailboat",
     {},
     "wait 300\ncheck sailboat\nkey Right\nwait 200\nkey Right\nwait 200\ncheck sailboat-right\n"
     "key Esc\n",
     0},
};

INSTANTIATE_TEST_SUITE_P(Corpus, Examples, ::testing::ValuesIn(examples), [](const auto& info) {
  std::string name = info.param.name;
  if (!info.param.arguments.empty() &&
      info.param.arguments[0].find("nonexistent") != std::string::npos)
    name += "_missing";
  return name;
});

}  // namespace
