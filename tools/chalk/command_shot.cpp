// chalk shot SOURCE... --script FILE [--out DIR]: the program built, then run headless
// on the script in DIR, so that the script's snapshots (snap NAME) are written there;
// the snapshots written are listed from the program's replies.
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "commands.h"
#include "compile.h"
#include "files.h"
#include "options.h"
#include "process.h"

namespace chalk {

namespace {
const char* const help =
    "Usage: chalk shot SOURCE... --script FILE [--out DIR] [--strict] [-v] [-- ARGS...]\n"
    "Builds the program and runs it headless (BGI_BACKEND=headless) on the input script\n"
    "FILE, in the folder DIR (the current one by default), where the script's snap and\n"
    "snappage lines write their pictures; then lists the pictures written.\n"
    "Exit status: the program's (3: the script ran out while it waited for input; 2 a\n"
    "malformed script or a usage error); the compiler's when the build failed.\n";
}

// The script and the output folder are checked before the build, so a wrong path costs no compile.
// The program then runs as a child, not in chalk's place, because its reply file has to be read
// after it ends.
int command_shot(int argc, char** argv) {
  BuildOptions options;
  std::string script, out = ".";
  // A result of zero or more is an exit status to return at once; a negative one means go on.
  const int parsed = parse_build_options(
      argc, argv, options, {{"--script", nullptr, &script}, {"--out", nullptr, &out}}, false, help);
  if (parsed >= 0) return parsed;
  if (script.empty()) {
    std::fprintf(stderr, "chalk shot: --script FILE is needed (try chalk shot --help)\n");
    return 2;
  }
  if (!file_exists(script)) {
    std::fprintf(stderr, "chalk shot: no script %s\n", script.c_str());
    return 1;
  }
  if (!make_folders(out)) {
    std::fprintf(stderr, "chalk shot: cannot make the folder %s\n", out.c_str());
    return 1;
  }
  const Target target = native_target();
  std::string built;
  int status = build_program(options, target, built);
  if (status != 0) return status;

  // The process id in the name keeps two shots that run at once from mixing their replies.
  const std::string reply = cache_root() + "/shot-" + std::to_string(getpid()) + ".reply";
  Launch launch;
  launch.argv = {built + "/" + target.output};
  launch.argv.insert(launch.argv.end(), options.program_args.begin(), options.program_args.end());
  // The program starts in the folder DIR, so a relative script path would be looked up there;
  // hence the absolute one.
  launch.env = {
      {"BGI_BACKEND", "headless"}, {"BGI_SCRIPT", absolute(script)}, {"BGI_REPLY", reply}};
  launch.folder = out;
  if (options.verbose)
    std::fprintf(stderr, "chalk: in %s: BGI_BACKEND=headless BGI_SCRIPT=%s BGI_REPLY=%s %s\n",
                 out.c_str(), absolute(script).c_str(), reply.c_str(), shown(launch.argv).c_str());
  status = run_program(launch);

  std::string replies;
  read_file(reply, replies);
  std::remove(reply.c_str());
  std::istringstream lines(replies);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("snap ", 0) != 0 && line.rfind("snappage ", 0) != 0) continue;
    const std::string path = line.substr(line.find(' ') + 1);
    // The suffix is 6 characters long: "snap a.png empty" leaves "a.png empty", reported as
    // "a.png: no window was open".
    if (path.size() > 6 && path.compare(path.size() - 6, 6, " empty") == 0) {
      std::printf("%s: no window was open\n", path.substr(0, path.size() - 6).c_str());
      continue;
    }
    // Relative names are relative to DIR: with --out shots, a.png is listed as shots/a.png, while
    // /tmp/a.png stays as it is.
    const std::string shown_path = path.front() == '/' || out == "." ? path : out + "/" + path;
    std::printf("%s\n", shown_path.c_str());
  }
  // The program's own status, even when pictures were listed.
  return status;
}

}  // namespace chalk
