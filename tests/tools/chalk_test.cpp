// chalk run, build and shot on small programs: the program's arguments and exit status
// pass through, classic mode takes what the classic compilers took (and --strict does
// not), each change is said with -v, the cache answers a second build and notices a
// changed header, and the usage errors have status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "graphics.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;

struct Ran {
  int status = -1;
  std::string out, err;
};

class Chalk : public ::testing::Test {
 protected:
  support::TempDir dir;

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
    return dir.file(name);
  }

  // chalk WORDS..., with a cache in the test's folder and BGI_BACKEND=headless.
  Ran chalk(const std::vector<std::string>& words,
            std::vector<std::pair<std::string, std::string>> env = {}) {
    std::vector<std::string> argv = {CHALK_PROGRAM};
    argv.insert(argv.end(), words.begin(), words.end());
    env.insert(env.end(), {{"XDG_CACHE_HOME", dir.file("cache")}, {"BGI_BACKEND", "headless"}});
    support::Child::Launch launch;
    launch.env = env;
    launch.capture = true;
    launch.capture_errors = true;
    launch.no_input = true;
    support::Child child(argv, launch);
    Ran ran;
    ran.out = child.output(120s);
    const auto status = child.wait_for(10s);
    ran.status = status ? *status : -1;
    ran.err = child.errors();
    return ran;
  }

  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// A program that opens no window: its arguments and its status come through chalk run.
TEST_F(Chalk, RunPassesArgumentsAndStatus) {
  const std::string source = write("args.c",
                                   "#include <stdio.h>\n#include <graphics.h>\n"
                                   "int main(int argc, char** argv) {\n"
                                   "  for (int i = 1; i < argc; ++i) printf(\"[%s]\", argv[i]);\n"
                                   "  printf(\" %s\\n\", bgiversion());\n  return argc + 4;\n}\n");
  const Ran ran = chalk({"run", source, "one", "two words", "--strict"});
  EXPECT_EQ(ran.status, 8) << ran.err;
  EXPECT_EQ(ran.out, "[one][two words][--strict] " BGI_VERSION "\n");
}

// Classic sources that today's compilers refuse build in classic mode, each change a
// line of -v, and fail with --strict; a standard source has no such line.
TEST_F(Chalk, ClassicModeTakesWhatClassicCompilersTook) {
  struct Case {
    const char* name;
    const char* text;
    const char* out;
    std::vector<const char*> notes;
  };
  const Case cases[] = {
      {"iostream.cpp",
       "#include <iostream.h>\n#include <iomanip.h>\nvoid main()\n{\n"
       "  cout << \"n=\" << setw(3) << 7 << endl;\n  return;\n}\n",
       "n=  7\n",
       {":3: void main", ":1: <iostream.h> is <iostream>", ":2: <iomanip.h> is <iomanip>",
        "warnings of old code quieted"}},
      {"conio.cpp",
       "#include <graphics.h>\n#include <stdio.h>\nvoid main(int argc, char* argv[]) {\n"
       "  char* word = \"classic\";\n  textcolor(2);\n  printf(\"%s %d\\n\", word, argc);\n}\n",
       "classic 1\n",
       {":3: void main", ":5: textcolor without <conio.h>", "warnings of old code quieted"}},
      {"fstream.cpp",
       "#include <fstream.h>\nint main() {\n  ofstream out(\"/dev/null\");\n"
       "  out << 1 << endl;\n  cout << \"ok\" << endl;\n  return 0;\n}\n",
       "ok\n",
       {":1: <fstream.h> is <fstream>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = write(c.name, c.text);
    const Ran ran = chalk({"run", "-v", source});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, c.out);
    for (const char* note : c.notes) EXPECT_EQ(count(ran.err, note), 1) << note << "\n" << ran.err;
    EXPECT_NE(chalk({"build", "--strict", source, "-o", dir.file("strict")}).status, 0);
  }
  // Sources that look classic only in their comments and strings, or that define a
  // companion's name themselves, build as they are.
  const std::pair<const char*, const char*> standard[] = {
      {"standard.cpp", "#include <iostream>\nint main() { std::cout << \"s\\n\"; }\n"},
      {"comments.cpp",
       "// void main() { } and #include <iostream.h>\n#include <cstdio>\n"
       "/* clrscr(); */ int main() { std::puts(\"void main() clrscr();\"); }\n"},
      {"own.c",
       "#include <stdio.h>\nvoid gotoxy(int x, int y) { printf(\"%d %d\\n\", x, y); }\n"
       "int main(void) { gotoxy(1, 2); return 0; }\n"},
  };
  for (const auto& [name, text] : standard) {
    SCOPED_TRACE(name);
    const Ran ran = chalk({"run", "-v", write(name, text)});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(count(ran.err, std::string(name) + ":"), 0) << ran.err;
  }
}

// The second build of the same sources comes from the cache; a change to a header the
// source includes builds anew.
TEST_F(Chalk, CacheAnswersUntilAHeaderChanges) {
  write("value.h", "#define VALUE 1\n");
  const std::string source = write(
      "cached.c", "#include <stdio.h>\n#include \"value.h\"\nint main(void) { return VALUE; }\n");
  EXPECT_EQ(chalk({"run", "-v", source}).status, 1);
  Ran again = chalk({"run", "-v", source});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(count(again.err, "built before"), 1) << again.err;
  write("value.h", "#define VALUE 2\n");
  again = chalk({"run", "-v", source});
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(count(again.err, "built before"), 0) << again.err;
}

// chalk build writes an executable of several sources, C and C++ together.
TEST_F(Chalk, BuildLinksCAndCppSources) {
  const std::string c = write("part.c", "int part(void) { return 5; }\n");
  const std::string cpp = write("main.cpp",
                                "#include <graphics.h>\nextern \"C\" int part(void);\n"
                                "int main() { return part() + 1; }\n");
  const std::string out = dir.file("both");
  ASSERT_EQ(chalk({"build", cpp, c, "-o", out}).status, 0);
  struct stat info {};
  ASSERT_EQ(stat(out.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_EQ(support::run({out}).status, 6);
}

// chalk shot runs the program headless on the script in the folder given, and lists
// the pictures written there.
TEST_F(Chalk, ShotWritesTheScriptsSnapshots) {
  const std::string source = write("circle.c",
                                   "#include <graphics.h>\nint main(void) {\n"
                                   "  initwindow(80, 60);\n  circle(40, 30, 20);\n"
                                   "  getch();\n  closegraph();\n  return 0;\n}\n");
  const std::string script = write("script.txt", "wait 50\nsnap one.ppm\nkey a\n");
  const Ran ran = chalk({"shot", source, "--script", script, "--out", dir.file("shots")});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, dir.file("shots") + "/one.ppm\n");
  std::ifstream picture(dir.file("shots/one.ppm"), std::ios::binary);
  std::string magic(2, ' ');
  picture.read(magic.data(), 2);
  EXPECT_EQ(magic, "P6");
}

// Usage errors end with status 2 and a line that says what was wrong.
TEST_F(Chalk, UsageErrors) {
  const std::string source = write("ok.c", "int main(void) { return 0; }\n");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"run"},
      {"build", source, "--frobnicate"},
      {"build", dir.file("notes.txt")},
      {"shot", source},
      {"windows", source, "--arch", "arm"},
  };
  for (const auto& words : cases) {
    const Ran ran = chalk(words);
    EXPECT_EQ(ran.status, 2) << (words.empty() ? "" : words[0]);
    EXPECT_NE(ran.err, "");
  }
  const Ran help = chalk({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"run", "build", "web", "windows", "shot"})
    EXPECT_EQ(count(help.out, std::string("chalk ") + command + " "), 1) << command;
  EXPECT_EQ(chalk({"--version"}).out, "chalk " BGI_VERSION "\n");
}

// chalk web without the web library says where it looked and how to make it.
TEST_F(Chalk, WebWithoutItsLibrarySaysHowToMakeIt) {
  const std::string source = write("page.c", "int main(void) { return 0; }\n");
  const Ran ran = chalk({"web", source}, {{"CHALK_WEB_LIBRARY", dir.file("nothing")}});
  EXPECT_EQ(ran.status, 1);
  if (support::find_program("emcc").empty())
    EXPECT_EQ(count(ran.err, "apt-get install emscripten"), 1) << ran.err;
  else
    EXPECT_EQ(count(ran.err, "scripts/build-web.sh"), 1) << ran.err;
}

}  // namespace
