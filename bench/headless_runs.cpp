// Whole headless runs side by side with their peer: headless_run_program (the library,
// linked as libbgi.so, on the headless backend, one PNG snapshot by its script) and
// headless_run_cairo (the same picture with cairo, written as a PNG), each started
// over and over in a process of its own. Prints, for each, the CPU time of one run
// (user + system of the child, from wait4, median), its wall time, and the runs a
// second that a number of workers running at once reach; and whether two runs wrote
// the same bytes.
//
//   headless_runs [RUNS] [WORKERS]     by default 200 runs, 15 workers
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double cpu_ms;
  double wall_ms;
};

std::string folder_of(const char* argv0) {
  std::string path = argv0;
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Runs argv with env added to this process's environment; the child's CPU and wall.
Run run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> all(env);
  for (char** e = environ; *e != nullptr; ++e) all.emplace_back(*e);
  std::vector<char*> envp;
  for (const std::string& e : all) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) {
    std::perror(args[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: ended with status %d\n", args[0], status);
    std::exit(1);
  }
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(usage.ru_utime) + ms(usage.ru_stime),
          std::chrono::duration<double, std::milli>(end - start).count()};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Program {
  const char* name;
  std::vector<std::string> argv;  // the PNG's path last
  std::vector<std::string> env;
};

// Each worker runs the program `runs` times; the runs a second of all together.
double throughput(const Program& p, int runs, int workers, const std::string& dir) {
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      Program mine = p;
      std::string out = dir + "/w" + std::to_string(w) + ".png";
      mine.argv.back() = out;
      for (std::string& e : mine.env)
        if (e.rfind("BGI_SCRIPT=", 0) == 0) {
          std::string script = dir + "/w" + std::to_string(w) + ".script";
          std::ofstream(script) << "snap " << out << "\nkey q\n";
          e = "BGI_SCRIPT=" + script;
        }
      for (int i = 0; i < runs; ++i) run(mine.argv, mine.env);
    });
  for (std::thread& t : threads) t.join();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return runs * workers / s;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  int workers = argc > 2 ? std::atoi(argv[2]) : 15;
  std::string here = folder_of(argv[0]);
  char dir_template[] = "/tmp/headless_runs.XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::string script = dir + "/one.script";
  std::string ours_png = dir + "/ours.png";
  std::ofstream(script) << "snap " << ours_png << "\nkey q\n";
  Program programs[] = {
      {"library, headless",
       {here + "/headless_run_program", ours_png},
       {"BGI_BACKEND=headless", "BGI_SCRIPT=" + script}},
      {"cairo", {here + "/headless_run_cairo", dir + "/cairo.png"}, {}},
  };
  double loads[3] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &loads[0], &loads[1], &loads[2]) != 3) loads[0] = -1;
    std::fclose(f);
  }
  std::printf("Whole headless runs, %d each, interleaved (load %.1f at the start)\n", runs,
              loads[0]);
  std::vector<double> cpu[2], wall[2];
  for (int i = 0; i < runs; ++i)
    for (int p = 0; p < 2; ++p) {
      Run r = run(programs[p].argv, programs[p].env);
      cpu[p].push_back(r.cpu_ms);
      wall[p].push_back(r.wall_ms);
    }
  std::string first = bytes_of(ours_png);
  run(programs[0].argv, programs[0].env);
  bool same = !first.empty() && first == bytes_of(ours_png);
  for (int p = 0; p < 2; ++p)
    std::printf("  %-18s CPU %6.2f ms  wall %6.2f ms  (medians)\n", programs[p].name,
                median(cpu[p]), median(wall[p]));
  std::printf("  ours / cairo, CPU   %.2f   (aim <= 0.33, and <= 8 ms)\n",
              median(cpu[0]) / median(cpu[1]));
  std::printf("  snapshot %zu bytes, the same bytes run to run: %s\n", first.size(),
              same ? "yes" : "NO");
  for (int p = 0; p < 2; ++p)
    std::printf("  %-18s %7.0f runs/s on %d workers\n", programs[p].name,
                throughput(programs[p], std::max(1, runs / 4), workers, dir), workers);
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &loads[0]) != 1) loads[0] = -1;
    std::fclose(f);
  }
  std::printf("  load at the end %.1f\n", loads[0]);
  std::string rm = "rm -rf " + dir;
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
