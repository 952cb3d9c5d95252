// A run in a sandbox of its own (see sandbox.h). The grader clones a first process into
// new user, mount, process, network, IPC and host-name namespaces; it maps the
// grader's user to itself, builds a root of its own on a small tmpfs (the system's
// folders bound read-only, /dev with its harmless devices, a /tmp and /proc of its
// own, the run's paths), moves into it, and starts the program as its child, under
// the limits. It reports how the program ended on a pipe and ends, and the kernel ends
// every process left in the namespace with it. Everything the cloned processes use is
// made before the clone: between a clone and an exec, a process of a program with
// threads may only make system calls.
#include "sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace chalk::grading {
namespace {

constexpr int nobody = 65534;

// ---- what the cloned processes do, prepared beforehand -------------------------------

struct Step {
  enum class Kind { make_folder, bind, bind_file, symlink, tmpfs, proc } kind;
  std::string target;  // inside the new root
  std::string source;  // the host path (bind), the link's text (symlink), options (tmpfs)
  bool writable = false;
  unsigned long locked = 0;  // flags the source's mount has that a remount must keep
};

struct Plan {
  bool sandboxed = true;
  // A grader that runs as root runs its programs as nobody: root's processes are not
  // held to a process limit, whatever namespace they are in.
  bool as_nobody = false;
  std::string root;
  std::string setgroups = "deny", uid_map, gid_map;
  std::vector<Step> steps;
  std::string folder;
  std::vector<std::string> argv_text, env_text;
  std::vector<char*> argv, env;
  std::string stdin_path, stdout_path, stderr_path;
  Limits limits;
};

// A record on the report pipe: how the program ended, or why it could not start.
struct Record {
  char kind;  // 'R' a result, 'E' an error
  int wait_status;
  rusage usage;
  char message[200];
};

void write_record(int fd, const Record& r) {
  ssize_t done;
  do done = ::write(fd, &r, sizeof r);
  while (done < 0 && errno == EINTR);
}

[[noreturn]] void fail(int fd, const char* what, const char* path) {
  Record r{};
  r.kind = 'E';
  const int e = errno;
  std::snprintf(r.message, sizeof r.message, "%s %s: %s", what, path, std::strerror(e));
  write_record(fd, r);
  ::_exit(127);
}

bool write_file(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

void make_folders(const std::string& path, int report) {
  char buffer[4096];
  if (path.size() >= sizeof buffer) fail(report, "path too long:", path.c_str());
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  for (char* p = buffer + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    if (::mkdir(buffer, 0755) != 0 && errno != EEXIST) fail(report, "cannot make", buffer);
    *p = '/';
  }
  if (::mkdir(buffer, 0755) != 0 && errno != EEXIST) fail(report, "cannot make", buffer);
}

void run_steps(const Plan& plan, int report) {
  for (const Step& s : plan.steps) {
    const char* target = s.target.c_str();
    switch (s.kind) {
      case Step::Kind::make_folder:
        make_folders(s.target, report);
        break;
      case Step::Kind::bind:
      case Step::Kind::bind_file: {
        if (s.kind == Step::Kind::bind) {
          make_folders(s.target, report);
        } else {
          const int fd = ::open(target, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
          if (fd < 0) fail(report, "cannot make", target);
          ::close(fd);
        }
        if (::mount(s.source.c_str(), target, nullptr, MS_BIND | MS_REC, nullptr) != 0)
          fail(report, "cannot show", s.source.c_str());
        unsigned long flags = MS_BIND | MS_REMOUNT | MS_NOSUID | s.locked;
        if (!s.writable) flags |= MS_RDONLY;
        if (::mount(nullptr, target, nullptr, flags, nullptr) != 0)
          fail(report, "cannot make read-only", s.source.c_str());
        break;
      }
      case Step::Kind::symlink:
        if (::symlink(s.source.c_str(), target) != 0 && errno != EEXIST)
          fail(report, "cannot link", target);
        break;
      case Step::Kind::tmpfs:
        make_folders(s.target, report);
        if (::mount("tmpfs", target, "tmpfs", MS_NOSUID | MS_NODEV, s.source.c_str()) != 0)
          fail(report, "cannot mount a tmpfs on", target);
        break;
      case Step::Kind::proc:
        make_folders(s.target, report);
        // A /proc of the new process namespace; where the machine refuses one (a
        // container whose /proc is partly hidden) the run goes without.
        ::mount("proc", target, "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
        break;
    }
  }
}

void set_limit(int which, rlim_t soft, rlim_t hard) {
  rlimit l{soft, hard};
  ::setrlimit(which, &l);
}

// The program itself: its files, limits, and then the program.
[[noreturn]] void start_program(const Plan& plan, int report) {
  if (::chdir(plan.folder.c_str()) != 0) fail(report, "cannot enter", plan.folder.c_str());
  const int in = ::open(plan.stdin_path.c_str(), O_RDONLY);
  if (in < 0) fail(report, "cannot open", plan.stdin_path.c_str());
  const int out = ::open(plan.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) fail(report, "cannot open", plan.stdout_path.c_str());
  const int err = ::open(plan.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (err < 0) fail(report, "cannot open", plan.stderr_path.c_str());
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  const Limits& l = plan.limits;
  set_limit(RLIMIT_CPU, static_cast<rlim_t>(l.cpu_s), static_cast<rlim_t>(l.cpu_s) + 1);
  const rlim_t memory = static_cast<rlim_t>(l.memory_mib) << 20;
  set_limit(RLIMIT_AS, memory, memory);
  const rlim_t output = static_cast<rlim_t>(l.output_kib) << 10;
  set_limit(RLIMIT_FSIZE, output, output);
  set_limit(RLIMIT_NOFILE, static_cast<rlim_t>(l.files), static_cast<rlim_t>(l.files));
  set_limit(RLIMIT_CORE, 0, 0);
  if (!plan.sandboxed && plan.as_nobody) {
    // Without namespaces a grader that runs as root still runs the program as nobody.
    if (::syscall(SYS_setgroups, 0, nullptr) != 0 ||
        ::syscall(SYS_setresgid, nobody, nobody, nobody) != 0 ||
        ::syscall(SYS_setresuid, nobody, nobody, nobody) != 0)
      fail(report, "cannot become", "nobody");
  }
  if (plan.sandboxed || plan.as_nobody) {
    // Processes are counted per user: in the run's own user namespace, this one and
    // the process that waits for it; without namespaces, every process of nobody's.
    const rlim_t processes = static_cast<rlim_t>(l.processes) + 1;
    set_limit(RLIMIT_NPROC, processes, processes);
  }
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  ::execve(plan.argv[0], plan.argv.data(), plan.env.data());
  fail(report, "cannot start", plan.argv[0]);
}

pid_t bare_clone() {
  return static_cast<pid_t>(::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

// The first process of the run (the first of its process namespace): it makes the
// sandbox, starts the program, waits for it, and reports.
[[noreturn]] void first_process(const Plan& plan, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  // The grader's other descriptors (other runs' pipes among them, when it starts runs
  // from several threads) stay out of the run.
  ::close_range(3, static_cast<unsigned>(report) - 1, 0);
  ::close_range(static_cast<unsigned>(report) + 1, ~0U, 0);
  if (plan.sandboxed && getpid() != 1) fail(report, "not the first process of the namespace", "");
  if (plan.sandboxed) {
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      fail(report, "cannot make the mounts private", "");
    if (::mount("tmpfs", plan.root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0755") !=
        0)
      fail(report, "cannot mount the root on", plan.root.c_str());
    run_steps(plan, report);
    if (::chdir(plan.root.c_str()) != 0) fail(report, "cannot enter", plan.root.c_str());
    if (::syscall(SYS_pivot_root, ".", ".") != 0)
      fail(report, "cannot move into", plan.root.c_str());
    if (::umount2(".", MNT_DETACH) != 0) fail(report, "cannot leave the old root", "");
    if (::mount(nullptr, "/", nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
      fail(report, "cannot make the root read-only", "");
  } else {
    ::setpgid(0, 0);
  }
  // A bare clone rather than fork(): this process is a copy of a grader with threads,
  // whose C library locks (the allocator's, which fork() takes) may be held by a thread
  // that is not here.
  const pid_t program = bare_clone();
  if (program < 0) fail(report, "cannot fork", "");
  if (program == 0) start_program(plan, report);
  Record r{};
  r.kind = 'R';
  while (::wait4(program, &r.wait_status, 0, &r.usage) < 0 && errno == EINTR) {
  }
  write_record(report, r);
  ::_exit(0);
}

// The process that makes the namespaces (as nobody when the grader is root), maps its
// user to itself and starts the first process in them; it ends when that one does, and
// that one ends with it (a grader that kills it at a time limit ends the whole run).
[[noreturn]] void outer_process(const Plan& plan, int report) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  if (plan.as_nobody) {
    if (::syscall(SYS_setgroups, 0, nullptr) != 0 ||
        ::syscall(SYS_setresgid, nobody, nobody, nobody) != 0 ||
        ::syscall(SYS_setresuid, nobody, nobody, nobody) != 0)
      fail(report, "cannot become", "nobody");
    // A change of user clears the parent's death signal, and makes the process's own
    // /proc files root's until it is dumpable again.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  }
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC |
                CLONE_NEWUTS) != 0)
    fail(report, "cannot make namespaces", "");
  if (!write_file("/proc/self/setgroups", plan.setgroups) ||
      !write_file("/proc/self/uid_map", plan.uid_map) ||
      !write_file("/proc/self/gid_map", plan.gid_map))
    fail(report, "cannot map the user", "");
  const pid_t first = bare_clone();
  if (first < 0) fail(report, "cannot start the first process", "");
  if (first == 0) first_process(plan, report);
  int status;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  ::_exit(0);
}

// ---- the plan ------------------------------------------------------------------------

unsigned long locked_flags(const std::string& path) {
  struct statvfs s {};
  if (::statvfs(path.c_str(), &s) != 0) return 0;
  unsigned long flags = 0;
  if (s.f_flag & ST_NODEV) flags |= MS_NODEV;
  if (s.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
  if (s.f_flag & ST_NOATIME) flags |= MS_NOATIME;
  if (s.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
  if (s.f_flag & ST_RELATIME) flags |= MS_RELATIME;
  return flags;
}

std::string sandbox_root() {
  // Any folder serves as the mount point of a run's root: each run mounts its own on it,
  // in its own mount namespace, and the folder itself stays empty.
  const std::string root = "/tmp/chalk-root-" + std::to_string(::getuid());
  ::mkdir(root.c_str(), 0755);
  return root;
}

void add_path(Plan& plan, const std::string& path, bool writable) {
  struct stat s {};
  if (::lstat(path.c_str(), &s) != 0) return;
  Step step;
  step.target = plan.root + path;
  step.source = path;
  step.writable = writable;
  step.locked = locked_flags(path);
  if (S_ISLNK(s.st_mode)) {
    char link[4096];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return;
    step.kind = Step::Kind::symlink;
    step.source.assign(link, static_cast<std::size_t>(n));
  } else {
    step.kind = S_ISDIR(s.st_mode) ? Step::Kind::bind : Step::Kind::bind_file;
    if (step.kind == Step::Kind::bind_file) {
      const std::size_t slash = path.rfind('/');
      if (slash > 0)
        plan.steps.push_back(
            Step{Step::Kind::make_folder, plan.root + path.substr(0, slash), "", false, 0});
    }
  }
  plan.steps.push_back(step);
}

Plan make_plan(const Launch& launch, bool sandboxed) {
  Plan plan;
  plan.sandboxed = sandboxed;
  plan.folder = launch.folder;
  plan.limits = launch.limits;
  plan.stdin_path = launch.stdin_path.empty() ? "/dev/null" : launch.stdin_path;
  plan.stdout_path = launch.stdout_path;
  plan.stderr_path = launch.stderr_path;
  plan.argv_text = launch.argv;
  plan.env_text = launch.env;
  for (std::string& a : plan.argv_text) plan.argv.push_back(a.data());
  plan.argv.push_back(nullptr);
  for (std::string& e : plan.env_text) plan.env.push_back(e.data());
  plan.env.push_back(nullptr);
  plan.as_nobody = ::getuid() == 0;
  // Nobody may then write the run's own folder (and only that).
  if (plan.as_nobody) static_cast<void>(::chown(launch.folder.c_str(), nobody, nobody));
  if (!sandboxed) return plan;
  plan.root = sandbox_root();
  const std::string uid = std::to_string(plan.as_nobody ? nobody : ::getuid());
  const std::string gid = std::to_string(plan.as_nobody ? nobody : ::getgid());
  plan.uid_map = uid + " " + uid + " 1";
  plan.gid_map = gid + " " + gid + " 1";
  for (const char* system :
       {"/usr", "/etc", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"})
    add_path(plan, system, false);
  plan.steps.push_back(Step{Step::Kind::tmpfs, plan.root + "/dev", "size=64k,mode=0755", false, 0});
  for (const char* device :
       {"/dev/null", "/dev/zero", "/dev/full", "/dev/random", "/dev/urandom"}) {
    Step step{Step::Kind::bind_file, plan.root + device, device, true, 0};
    plan.steps.push_back(step);
  }
  plan.steps.push_back(Step{Step::Kind::symlink, plan.root + "/dev/fd", "/proc/self/fd", false, 0});
  plan.steps.push_back(Step{Step::Kind::tmpfs, plan.root + "/tmp", "size=16m,mode=1777", false, 0});
  plan.steps.push_back(Step{Step::Kind::proc, plan.root + "/proc", "", false, 0});
  for (const std::string& path : launch.read_only) add_path(plan, path, false);
  add_path(plan, launch.folder, true);
  return plan;
}

pid_t start(const Plan& plan, int report_write) {
  const pid_t pid = bare_clone();
  if (pid == 0) {
    if (plan.sandboxed) outer_process(plan, report_write);
    first_process(plan, report_write);
  }
  return pid;
}

// Reads the report pipe until its end or the deadline: false when the deadline came.
// A run's report is one record: it is complete once that many bytes have come.
bool read_report(int fd, std::chrono::steady_clock::time_point deadline, std::string& bytes) {
  while (bytes.size() < sizeof(Record)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

Outcome outcome_of(const Record& r, const Limits& limits) {
  Outcome o;
  const double cpu = static_cast<double>(r.usage.ru_utime.tv_sec + r.usage.ru_stime.tv_sec) +
                     static_cast<double>(r.usage.ru_utime.tv_usec + r.usage.ru_stime.tv_usec) / 1e6;
  o.cpu_s = cpu;
  o.max_rss_kib = r.usage.ru_maxrss;
  const bool near_memory =
      o.max_rss_kib * 1024 >= static_cast<long>(limits.memory_mib) * 1024 * 1024 / 2;
  if (WIFEXITED(r.wait_status)) {
    o.status = WEXITSTATUS(r.wait_status);
    o.end = o.status != 0 && near_memory ? Outcome::End::memory_limit : Outcome::End::exited;
    return o;
  }
  o.signal = WTERMSIG(r.wait_status);
  if (o.signal == SIGXCPU || (o.signal == SIGKILL && cpu >= limits.cpu_s)) {
    o.end = Outcome::End::cpu_limit;
  } else if (o.signal == SIGXFSZ) {
    o.end = Outcome::End::output_limit;
  } else if (near_memory) {
    o.end = Outcome::End::memory_limit;
  } else {
    o.end = Outcome::End::signalled;
  }
  return o;
}

}  // namespace

Isolation isolation() {
  static std::once_flag tried;
  static Isolation found = Isolation::limits_only;
  std::call_once(tried, [] {
    // A run of /bin/true in a sandbox of an empty folder.
    char folder[] = "/tmp/chalk-probe-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return;
    Launch probe;
    probe.argv = {"/bin/true"};
    probe.folder = folder;
    probe.stdout_path = std::string(folder) + "/out";
    probe.stderr_path = std::string(folder) + "/err";
    Plan plan = make_plan(probe, true);
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) == 0) {
      const pid_t pid = start(plan, pipe_fds[1]);
      ::close(pipe_fds[1]);
      std::string bytes;
      if (pid > 0) {
        read_report(pipe_fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(10),
                    bytes);
        ::kill(pid, SIGKILL);
        int status;
        ::waitpid(pid, &status, 0);
      }
      ::close(pipe_fds[0]);
      Record r{};
      if (bytes.size() >= sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
      if (bytes.size() == sizeof r && r.kind == 'R' && WIFEXITED(r.wait_status) &&
          WEXITSTATUS(r.wait_status) == 0)
        found = Isolation::namespaces;
    }
    ::unlink(probe.stdout_path.c_str());
    ::unlink(probe.stderr_path.c_str());
    ::rmdir(folder);
  });
  return found;
}

std::string what_a_run_can_reach(Isolation i) {
  if (i == Isolation::namespaces)
    return "each run saw the system's folders read-only, the library read-only and its own "
           "folder; it could write only there and in a /tmp of its own, had no network, and "
           "saw no other process";
  if (::getuid() == 0)
    return "this machine makes no user namespaces: each run had its limits alone and ran as "
           "nobody; it could read every file that anyone may read (the case file, the expected "
           "pictures and the other submissions among them, unless their folders are closed to "
           "others), write where anyone may, and use the network";
  return "this machine makes no user namespaces: each run had its limits alone, and could "
         "read and write whatever the grading user can (the case file, the expected "
         "pictures, the other submissions), and use the network";
}

Outcome run_sandboxed(const Launch& launch) {
  const auto began = std::chrono::steady_clock::now();
  const Plan plan = make_plan(launch, isolation() == Isolation::namespaces);
  Outcome outcome;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    outcome.detail = std::string("cannot make a pipe: ") + std::strerror(errno);
    return outcome;
  }
  const pid_t pid = start(plan, pipe_fds[1]);
  ::close(pipe_fds[1]);
  if (pid < 0) {
    outcome.detail = std::string("cannot start a sandbox: ") + std::strerror(errno);
    ::close(pipe_fds[0]);
    return outcome;
  }
  std::string bytes;
  const bool in_time =
      read_report(pipe_fds[0], began + std::chrono::seconds(launch.limits.wall_s), bytes);
  ::close(pipe_fds[0]);
  if (!in_time) {
    // The whole namespace ends with its first process (without namespaces, the group).
    if (plan.sandboxed) {
      ::kill(pid, SIGKILL);
    } else {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
    }
  }
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!plan.sandboxed) ::kill(-pid, SIGKILL);
  outcome.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (!in_time) {
    outcome.end = Outcome::End::wall_limit;
    return outcome;
  }
  for (std::size_t at = 0; at + sizeof(Record) <= bytes.size(); at += sizeof(Record)) {
    Record r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    if (r.kind == 'E') {
      outcome.end = Outcome::End::not_started;
      outcome.detail = r.message;
      return outcome;
    }
    const double wall = outcome.wall_s;
    outcome = outcome_of(r, launch.limits);
    outcome.wall_s = wall;
    return outcome;
  }
  outcome.end = Outcome::End::not_started;
  outcome.detail = "the sandbox ended without a report";
  return outcome;
}

std::string describe(const Outcome& o, const Limits& l) {
  switch (o.end) {
    case Outcome::End::exited:
      return "exit status " + std::to_string(o.status);
    case Outcome::End::signalled:
      return std::string("killed by signal ") + std::to_string(o.signal) + " (" +
             strsignal(o.signal) + ")";
    case Outcome::End::cpu_limit:
      return "time limit: past " + std::to_string(l.cpu_s) + " s of processor time";
    case Outcome::End::wall_limit:
      return "time limit: past " + std::to_string(l.wall_s) + " s of real time";
    case Outcome::End::memory_limit:
      return "memory limit: past " + std::to_string(l.memory_mib) + " MiB";
    case Outcome::End::output_limit:
      return "output limit: a file past " + std::to_string(l.output_kib) + " KiB";
    case Outcome::End::not_started:
      return "could not start: " + o.detail;
  }
  return "?";
}

}  // namespace chalk::grading
