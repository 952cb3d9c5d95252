// `chalk record` in a real window under an X server of its own: the example's reference
// played with keys, a click and two snapshots marked with F12; the case it writes
// replays headless to the same snapshots, and grades the reference as passing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string example = BGI_SOURCE_DIR "/examples/grading";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Record, ARecordedCaseReplaysToTheSameSnapshots) {
  if (BGI_SANITIZED)
    GTEST_SKIP() << "a sanitized tree's library needs the sanitizers' runtime in the programs "
                    "that chalk builds";
  // mkdtemp writes the real name over the X's in place, so the template must be a writable array
  // and not a string literal.
  char name[] = "/tmp/bgi-record-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string dir = name;
  // The temporary stream is closed at the end of the statement, so the input is on disk before the
  // recorder starts.
  std::ofstream(dir + "/in.txt") << "2\n";
  support::XServer x;
  support::Child::Launch launch;
  launch.drop_prefix = "BGI_";
  launch.capture = true;
  launch.no_input = true;
  support::Child recorder({CHALK, "record", "--stdin", dir + "/in.txt", example + "/solution.c",
                           "-o", dir + "/case.toml"},
                          launch);
  // The title must match the one command_record builds from the first source's file name.
  const auto window = x.wait_window("chalk record: solution.c (F12: snapshot, close: end)");
  ASSERT_TRUE(window);
  const std::string id = std::to_string(window->id);
  // Each pause is real time that the recorder turns into virtual time, and so into the `wait`
  // lines between the recorded inputs.
  std::this_thread::sleep_for(700ms);
  EXPECT_TRUE(x.xdotool({"key", "--window", id, "F12"}));
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(x.xdotool({"mousemove", "--window", id, "100", "100", "click", "1"}));
  std::this_thread::sleep_for(900ms);
  EXPECT_TRUE(x.xdotool({"key", "--window", id, "F12"}));
  std::this_thread::sleep_for(200ms);
  // The window is never closed here: the recording has to end because the program itself ends on
  // this key, which is why the case can hold `status = 0`.
  EXPECT_TRUE(x.xdotool({"key", "--window", id, "q"}));
  const std::string out = recorder.output(60s);
  ASSERT_EQ(recorder.wait_for(60s), std::optional<int>(0)) << out;
  // The exit status is 0 when no snapshot was marked too, so the counts are checked as well.
  EXPECT_NE(out.find("replayed headless: 2 of 2 snapshots the same"), std::string::npos) << out;
  const std::string toml = contents(dir + "/case.toml");
  // In the case file the newline of in.txt is written as a backslash and an n, hence the doubled
  // backslash.
  for (const char* line : {"snap mark1\n", "snap mark2\n", "key q\n", "stdin = \"2\\n\"",
                           "stdout = [\"2 lights\", \"liftoff\"]", "status = 0"})
    EXPECT_NE(toml.find(line), std::string::npos) << line << "\n" << toml;
  // The case grades its own reference as passing.
  support::Child grader(
      {CHALK, "test", "--report", dir + "/report", dir + "/case.toml", example + "/solution.c"},
      launch);
  const std::string graded = grader.output(60s);
  ASSERT_EQ(grader.wait_for(60s), std::optional<int>(0)) << graded;
  EXPECT_EQ(contents(dir + "/report/points.csv"),
            "submission,points,max_points,recorded\nsolution,1,1,1\n");
  // A failed ASSERT returns before this line and leaves the folder in place; a failed EXPECT does
  // not.
  fs::remove_all(dir);
}

}  // namespace
