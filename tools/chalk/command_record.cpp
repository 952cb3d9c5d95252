// chalk record [--stdin FILE] [--screen WxH] SOURCES... -o CASES.toml: builds the
// program, runs it headless driven live from a window of the recorder's, where the
// teacher plays it; writes what was done as a case file (a `wait` line for the virtual
// time between inputs, a `snap` line for each press of F12); then replays the case
// headless and checks that every marked snapshot comes out the same (docs/grading.md).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "grading/case_file.h"
#include "installation.h"
#include "record/live_run.h"
#include "record/recorder_window.h"

namespace {

namespace fs = std::filesystem;
using chalk::grading::case_file_string;
using chalk::record::Input;
using chalk::record::LiveRun;
using chalk::record::RecorderWindow;

const char* usage_text =
    "usage: chalk record [--stdin FILE] [--screen WxH] SOURCES... -o CASES.toml\n"
    "  plays the program in a window; F12 marks a snapshot, the close box ends the recording\n";

int usage() {
  std::fputs(usage_text, stderr);
  return 2;
}

// Runs argv (no shell) and waits: its exit status, or -1.
int run(std::vector<std::string> argv, const std::vector<std::string>& env_extra = {},
        const std::string& stdin_path = "", const std::string& stdout_path = "") {
  // The pointers lead into the strings of argv, taken by value so that they are writable and live
  // until the exec; execv needs the null at the end.
  std::vector<char*> list;
  for (std::string& a : argv) list.push_back(a.data());
  list.push_back(nullptr);
  std::fflush(stdout);  // else the child's freopen would write this process's lines again
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // putenv keeps the pointer and copies nothing, which works because the strings outlive the
    // child's path to execv.
    for (const std::string& e : env_extra) putenv(const_cast<char*>(e.c_str()));
    if (!stdin_path.empty() && !freopen(stdin_path.c_str(), "r", stdin)) _exit(127);
    if (!stdout_path.empty() && !freopen(stdout_path.c_str(), "w", stdout)) _exit(127);
    // execv does not search PATH, so argv[0] has to be a path. _exit leaves without flushing the
    // stdio buffers inherited from the parent.
    execv(list[0], list.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes of the file, or "" when it cannot be opened; the comparison of snapshots counts on
// that.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The recorded script: its lines, with the virtual time that passed since the last
// one kept as one `wait`.
class Script {
 public:
  void pass(long ms) { waiting_ += ms; }
  // Time passed over several frames becomes one line: pass(15), pass(16), add("key q") gives "wait
  // 31" and "key q". Lines added with no time between them get no wait.
  void add(const std::string& line) {
    if (waiting_ > 0) lines_.push_back("wait " + std::to_string(waiting_));
    waiting_ = 0;
    lines_.push_back(line);
  }
  // The time after the last input is written out too, so a replay runs on as long as the recording
  // did. A second call returns the same text, as nothing is left waiting.
  std::string text() {
    if (waiting_ > 0) add_wait();
    std::string s;
    for (const std::string& l : lines_) s += l + "\n";
    return s;
  }

 private:
  void add_wait() {
    lines_.push_back("wait " + std::to_string(waiting_));
    waiting_ = 0;
  }
  std::vector<std::string> lines_;
  long waiting_ = 0;
};

}  // namespace

namespace chalk {

// Returns 0 when every marked snapshot replays the same, 1 when a step fails or a snapshot
// differs, and 2 for wrong usage.
int command_record(int argc, char** argv) {
  std::vector<std::string> sources;
  std::string out, stdin_path, screen = "1280x800";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage_text, stdout);
      return 0;
    }
    if (a == "-o" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--stdin" && i + 1 < argc)
      stdin_path = fs::absolute(argv[++i]).string();
    else if (a == "--screen" && i + 1 < argc)
      screen = argv[++i];
    else if (a.rfind("--", 0) == 0)
      return usage();
    else
      sources.push_back(fs::absolute(a).string());
  }
  if (sources.empty() || out.empty()) return usage();

  char work_name[] = "/tmp/chalk-record-XXXXXX";
  if (!mkdtemp(work_name)) return 1;
  const std::string work = work_name;
  const std::string program = work + "/program";
  // The build goes through this same executable's `build` command, so the recorded program gets
  // the same compiler options as one built by hand.
  std::vector<std::string> build{chalk::self_program(), "build"};
  build.insert(build.end(), sources.begin(), sources.end());
  build.insert(build.end(), {"-o", program});
  if (run(build) != 0) {
    std::fprintf(stderr, "chalk record: the program does not build\n");
    return 1;
  }

  std::string error;
  RecorderWindow window;
  if (!window.open("chalk record: " + fs::path(sources[0]).filename().string() +
                       " (F12: snapshot, close: end)",
                   error)) {
    std::fprintf(stderr, "chalk record: %s\n", error.c_str());
    return 1;
  }
  const std::string live_folder = work + "/live";
  fs::create_directories(live_folder);
  LiveRun live;
  if (!live.start(program, live_folder, stdin_path, screen, error)) {
    std::fprintf(stderr, "chalk record: %s\n", error.c_str());
    return 1;
  }
  const std::string frame = live_folder + "/frame.ppm";
  Script script;
  int marks = 0;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  bool going = live.snap(frame);
  // Each turn shows the last frame, passes on the input, lets the virtual clock catch up with the
  // real one and takes the next frame; a frame that cannot be taken ends the recording.
  while (going) {
    window.show(frame);
    const auto frame_start = clock::now();
    Input input = window.take_input();
    for (const std::string& line : input.lines) {
      // An empty line among the inputs stands for a mark. Its picture is taken before any later
      // input or wait is sent, at the same point as its `snap` line in the script.
      if (line.empty()) {
        const std::string name = "mark" + std::to_string(++marks);
        live.snap(live_folder + "/" + name + ".png");
        script.add("snap " + name);
        std::printf("snapshot %s\n", name.c_str());
        continue;
      }
      // The live program and the script get the same lines in the same order; the replay can only
      // match while that holds.
      live.send(line);
      script.add(line);
    }
    if (input.closed) {
      live.send("close");
      script.add("close");
      break;
    }
    // The pause counts from the start of the frame, so time spent on input is part of the 15 ms.
    std::this_thread::sleep_until(frame_start + std::chrono::milliseconds(15));
    const auto now = clock::now();
    // At least 1 ms is sent each turn, so virtual time always moves on.
    const long ms = std::max<long>(
        1, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
    // Moves on by the whole milliseconds sent, not to `now`, so fractions carry over: two turns of
    // 15.6 ms send 15 and then 16.
    last += std::chrono::milliseconds(ms);
    live.send("wait " + std::to_string(ms));
    script.pass(ms);
    going = live.snap(frame);
  }
  const std::optional<int> status = live.finish(3000);
  const std::string text = script.text();

  // The case file, beside which the sources are named from its folder.
  const fs::path case_folder = fs::absolute(out).parent_path();
  std::string toml = "# Recorded with chalk record; grade with chalk test (docs/grading.md).\n";
  toml += "title = " + case_file_string(fs::path(sources[0]).stem().string()) + "\n";
  // A single source is named itself; with several, the folder of the first one stands for them
  // all.
  const std::string reference =
      sources.size() == 1 ? sources[0] : fs::path(sources[0]).parent_path().string();
  toml += "reference = " + case_file_string(fs::relative(reference, case_folder).string()) + "\n";
  toml += "screen = " + case_file_string(screen) + "\n\n[[case]]\nname = \"recorded\"\n";
  // The input's text goes into the case itself, so the case does not depend on the input file.
  if (!stdin_path.empty()) toml += "stdin = " + case_file_string(contents(stdin_path)) + "\n";
  // Without an exit status from the live run, the case says nothing about one.
  if (status) toml += "status = " + std::to_string(*status) + "\n";
  // The lines the program printed, which a submission must print too.
  std::istringstream printed(contents(live_folder + "/stdout.txt"));
  // Builds the items of a TOML array, such as "2 lights", "liftoff"; a program that printed
  // nothing gets no `stdout` key.
  std::string expected_lines;
  for (std::string line; std::getline(printed, line);)
    expected_lines += (expected_lines.empty() ? "" : ", ") + case_file_string(line);
  if (!expected_lines.empty()) toml += "stdout = [" + expected_lines + "]\n";
  toml += "script = \"\"\"\n" + text + "\"\"\"\n";
  std::ofstream(out, std::ios::binary) << toml;
  std::printf("recorded %d snapshot%s in %s\n", marks, marks == 1 ? "" : "s", out.c_str());

  // The replay: the same script headless, each marked snapshot compared with the one
  // taken live.
  const std::string replay = work + "/replay";
  fs::create_directories(replay);
  // The case keeps bare names, while the replay needs files: "snap mark1" becomes a `snap` of
  // mark1.png in the replay folder, and other lines pass unchanged.
  std::string replay_script;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    replay_script +=
        (line.rfind("snap ", 0) == 0 ? "snap " + replay + "/" + line.substr(5) + ".png" : line) +
        "\n";
  std::ofstream(replay + "/script.txt") << replay_script;
  // The exit status is not looked at, since the snapshots decide. Screen and input are those of
  // the live run, as a difference there could change the pictures.
  run({program},
      {"BGI_BACKEND=headless", "BGI_SCRIPT=" + replay + "/script.txt", "BGI_SCREEN=" + screen,
       "TZ=UTC"},
      stdin_path, replay + "/stdout.txt");
  int same = 0;
  for (int i = 1; i <= marks; ++i) {
    const std::string name = "mark" + std::to_string(i) + ".png";
    const std::string live_png = contents(live_folder + "/" + name);
    // An empty live picture counts as different; otherwise a file missing on both sides would
    // compare as equal.
    const bool equal = !live_png.empty() && live_png == contents(replay + "/" + name);
    same += equal;
    if (!equal) std::printf("snapshot mark%d replays differently\n", i);
  }
  std::printf("replayed headless: %d of %d snapshots the same\n", same, marks);
  fs::remove_all(work);
  return same == marks ? 0 : 1;
}

}  // namespace chalk
