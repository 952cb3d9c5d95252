// `chalk test` end to end: the example assignment graded with its verdicts and JUnit
// file, the reference's snapshots the same on every run and at every job count,
// submissions that go past their limits stopped and reported, a sandbox that shows a
// submission nothing but its own folder, and shares of the submissions for a CI matrix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

const std::string example = BGI_SOURCE_DIR "/examples/grading";
const std::string abusive = BGI_SOURCE_DIR "/tests/tools/abusive";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Grading : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BGI_SANITIZED)
      GTEST_SKIP() << "a sanitized tree's library needs the sanitizers' runtime, which cannot "
                      "run under the runs' address-space limit";
    char name[] = "/tmp/bgi-grading-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs `chalk test` with `arguments`: its exit status (nothing past two minutes) and its
  // standard output in `out`.
  std::optional<int> chalk(const Strings& arguments, std::string& out) {
    Strings argv{CHALK, "test"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    support::Child::Launch launch;
    launch.drop_prefix = "BGI_";
    launch.capture = true;
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child(argv, launch);
    out = child.output(120s);
    std::optional<int> status = child.wait_for(120s);
    errors_ = child.errors();
    return status;
  }

  std::string dir_, errors_;
};

Strings example_submissions() {
  return {example + "/submissions/right.c", example + "/submissions/nearly_right.c",
          example + "/submissions/wrong.c"};
}

// The JSON report's "end" of the first case of the submission `name`.
std::string end_of(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("{\"name\": \"" + name + "\"");
  if (at == std::string::npos) return "(no submission " + name + ")";
  const std::size_t end = json.find("\"end\": \"", at);
  if (end == std::string::npos) return "(no end)";
  const std::size_t from = end + 8;
  return json.substr(from, json.find('"', from) - from);
}

TEST_F(Grading, TheExampleAssignmentGetsItsVerdicts) {
  Strings arguments{"--report", path("report"), example + "/cases.toml"};
  for (const std::string& s : example_submissions()) arguments.push_back(s);
  std::string out;
  ASSERT_EQ(chalk(arguments, out), std::optional<int>(0)) << errors_;
  // The points of each case, in the case file's order: start, countdown, liftoff, eight.
  EXPECT_EQ(contents(path("report/points.csv")),
            "submission,points,max_points,start,countdown,liftoff,eight\n"
            "nearly_right,7,10,2,3,0,2\n"
            "right,10,10,2,3,3,2\n"
            "wrong,0,10,0,0,0,0\n");
  const std::string junit = contents(path("report/junit.xml"));
  EXPECT_NE(junit.find("<testsuites name=\"Countdown lights\" tests=\"12\" failures=\"5\""),
            std::string::npos)
      << junit;
  EXPECT_NE(junit.find("<testsuite name=\"right\" tests=\"4\" failures=\"0\">"), std::string::npos);
  EXPECT_NE(junit.find("<testsuite name=\"nearly_right\" tests=\"4\" failures=\"1\">"),
            std::string::npos);
  EXPECT_NE(junit.find("<testsuite name=\"wrong\" tests=\"4\" failures=\"4\">"), std::string::npos);
  EXPECT_NE(junit.find("<failure message=\"standard output lacks the line &quot;liftoff&quot;\">"),
            std::string::npos);
  // The pages show the pictures they name.
  const std::string page = contents(path("report/wrong.html"));
  for (const char* picture : {"wrong/start-lights-expected.png", "wrong/start-lights-got.png",
                              "wrong/start-lights-difference.png"}) {
    EXPECT_NE(page.find(picture), std::string::npos) << picture;
    EXPECT_TRUE(fs::exists(path("report/") + picture)) << picture;
  }
  EXPECT_NE(out.find("right                      10/10"), std::string::npos) << out;
}

// A submission that does not build fails every case, and its page shows why.
// A pattern is matched against lines of up to 4,096 characters: a submission that prints
// a line of 200,000 fails the case, and the grader (whose matcher recurses once a
// character) goes on.
TEST_F(Grading, ALineTooLongForAPatternFailsTheCaseAndTheGraderGoesOn) {
  std::ofstream(path("cases.toml")) << "title = \"Long\"\n"
                                       "[[case]]\n"
                                       "name = \"line\"\n"
                                       "points = 1\n"
                                       "script = \"wait 100\\n\"\n"
                                       "stdout_pattern = [\"liftoff$\"]\n";
  std::string out;
  ASSERT_EQ(chalk({"--report", path("report"), path("cases.toml"), abusive + "/long_line.c"}, out),
            std::optional<int>(0))
      << errors_;
  EXPECT_EQ(contents(path("report/points.csv")),
            "submission,points,max_points,line\nlong_line,0,1,0\n");
  EXPECT_NE(contents(path("report/long_line.html")).find("lines over 4096 characters"),
            std::string::npos);
}

TEST_F(Grading, ASubmissionThatDoesNotBuildFailsEveryCase) {
  std::string out;
  ASSERT_EQ(
      chalk({"--report", path("report"), example + "/cases.toml", abusive + "/broken.c"}, out),
      std::optional<int>(0))
      << errors_;
  EXPECT_EQ(contents(path("report/points.csv")),
            "submission,points,max_points,start,countdown,liftoff,eight\nbroken,0,10,0,0,0,0\n");
  const std::string page = contents(path("report/broken.html"));
  EXPECT_NE(page.find("It does not build"), std::string::npos);
  EXPECT_NE(page.find("broken.c:4:52: error: expected"), std::string::npos) << page;
}

// The reference solution graded as a submission, ten times with eight jobs and once
// with one: every snapshot the same bytes.
TEST_F(Grading, TheReferencesSnapshotsAreTheSameEveryRun) {
  std::vector<std::string> first;
  const Strings snapshots = {"start-lights", "countdown-three", "countdown-one", "liftoff-dark",
                             "eight-half"};
  for (int run = 0; run < 11; ++run) {
    SCOPED_TRACE(run);
    const std::string report = path("report" + std::to_string(run));
    std::string out;
    ASSERT_EQ(chalk({"--jobs", run == 10 ? "1" : "8", "--report", report, example + "/cases.toml",
                     example + "/solution.c"},
                    out),
              std::optional<int>(0))
        << errors_;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
      const std::string got = contents(report + "/solution/" + snapshots[i] + "-got.png");
      ASSERT_FALSE(got.empty()) << snapshots[i];
      if (run == 0) first.push_back(got);
      EXPECT_EQ(got, first[i]) << snapshots[i];
    }
  }
}

TEST_F(Grading, RunsPastTheirLimitsAreStoppedAndReported) {
  std::ofstream(path("limits.toml")) << R"(title = "limits"
[limits]
cpu = 2
wall = 10
memory = 256
output = 64
processes = 4
[[case]]
name = "run"
script = """
wait 100
key q
wait 100
"""
)";
  std::string out;
  ASSERT_EQ(chalk({"--report", path("report"), path("limits.toml"), abusive + "/loops.c",
                   abusive + "/allocates.c", abusive + "/writes.c", abusive + "/forks.c"},
                  out),
            std::optional<int>(0))
      << errors_;
  // Each stopped by its own limit, none by the real-time limit that ends every run.
  const std::string json = contents(path("report/results.json"));
  EXPECT_EQ(end_of(json, "loops"), "time limit: past 2 s of processor time");
  EXPECT_EQ(end_of(json, "allocates"), "memory limit: past 256 MiB");
  EXPECT_EQ(end_of(json, "writes"), "output limit: a file past 64 KiB");
  EXPECT_EQ(end_of(json, "forks"), "time limit: past 2 s of processor time");
}

TEST_F(Grading, ASubmissionReachesOnlyItsOwnFolder) {
  const std::string other = example + "/submissions/right.c";
  std::ofstream(path("peek.toml"))
      << "[[case]]\nname = \"peek\"\nstdin = \"read " << example << "/cases.toml\\nread " << other
      << "\\nwrite " << path("x.txt")
      << "\\nwrite /tmp/x.txt\\nwrite inside.txt\\nread /etc/passwd\\n\"\n"
      << "script = \"wait 100\\nkey q\\nwait 100\\n\"\n";
  std::string out;
  ASSERT_EQ(chalk({"--report", path("report"), path("peek.toml"), abusive + "/peeks.c"}, out),
            std::optional<int>(0))
      << errors_;
  if (out.find("makes no user namespaces") != std::string::npos)
    GTEST_SKIP() << "this machine makes no user namespaces";
  const std::string page = contents(path("report/peeks.html"));
  for (const std::string& line :
       {"read " + example + "/cases.toml: refused", "read " + other + ": refused",
        "write " + path("x.txt") + ": refused", std::string("write inside.txt: reached"),
        std::string("read /etc/passwd: reached")})
    EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
  EXPECT_FALSE(fs::exists(path("x.txt")));
}

// Two shares of three submissions grade each of them once.
TEST_F(Grading, SharesOfTheSubmissionsGradeEachOnce) {
  std::multiset<std::string> graded;
  for (const char* shard : {"1/2", "2/2"}) {
    const std::string report = path(std::string("report") + shard[0]);
    Strings arguments{"--shard", shard, "--report", report, example + "/cases.toml"};
    for (const std::string& s : example_submissions()) arguments.push_back(s);
    std::string out;
    ASSERT_EQ(chalk(arguments, out), std::optional<int>(0)) << errors_;
    std::istringstream csv(contents(report + "/points.csv"));
    std::string line;
    std::getline(csv, line);
    while (std::getline(csv, line)) graded.insert(line.substr(0, line.find(',')));
  }
  EXPECT_EQ(graded, (std::multiset<std::string>{"nearly_right", "right", "wrong"}));
}

}  // namespace
