// Fuzz target: whole program runs, each a process of its own, with the settings, the
// script and the reply channel that the input chooses.
//
// A program reads its settings (the BGI_* variables) once, when it starts, BGI_KEYS even
// before main, and ends with a status that its reply channel reports. So each input is
// a program started anew: the target runs itself again (/proc/self/exe) in a child
// process, in a folder of its own, with the input's settings, script and reply channel;
// the child runs the input's program and ends by returning from it or where the
// library ends it. The target meanwhile drives the run as a grading script would: it
// feeds a script FIFO, reads a reply FIFO, and gathers the child's standard output and
// error. The child's coverage comes back through shared memory, so that what a setting,
// a script line or a reply reaches counts for libFuzzer as this target's own.
//
// The input: a byte for each setting (unset, a good value or a bad one: BGI_BACKEND,
// BGI_SCREEN, BGI_KEYS, BGI_PROFILE, BGI_FACES, BGI_SCALE, and where BGI_SCRIPT and
// BGI_REPLY point: a file, a FIFO, the standard output or error, /dev/null, /dev/full, a
// folder, a name in a missing folder); the script's lines (every command, malformed
// lines, snapshots to paths that can and cannot be written); then the program: an
// opening (initwindow, initgraph with five arguments, or the classic three that open
// the classic screen), then figures and text, waits, keys, mouse queries, handlers that
// run the program's next calls, closegraph and reopenings, sound, the console.
//
// Checked for each run, as docs/settings.md and README.md's "Running headless" say:
//   - the child ends by a status of 0 to 3, never by a signal (a crash, a sanitizer
//     report, the child's budget: 6 s of processor time, 64 MiB of heap growth), and
//     within 45 s of real time (a run still going then waits for ever);
//   - a bad setting ends it with status 2 and one line that names it; good settings never
//     do (BGI_SCALE, which the headless backend ignores, never does); a status 2 is a
//     bad setting, a malformed script line (as the parser says of that line), a
//     snapshot or a reply line that cannot be written;
//   - status 3 says that the script was used up, and comes only while the program waits;
//     status 0 comes when the program returns, or after a `close` line where the window
//     ends the program with its close box: never in the middle of the program otherwise
//     (its own closegraph, in a handler too, ends nothing);
//   - the reply channel holds only reply lines (`snap PATH`, `snappage PATH`, with
//     ` empty` while no window is open; `sync T` with T never going back; `exit N`),
//     no more snapshots and syncs than the script asked for, each snapshot a whole PNG
//     or PPM file, and `exit N` last, N the status, wherever the channel could be
//     written.
#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conio.h"
#include "dos.h"
#include "fuzz_budget.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "graphics.h"
#include "inspect.h"  // the key buffer, for the screenshot key that never reaches it
#include "script.h"   // the parser: which of the script's lines are malformed

#if BGI_HAVE_SDL
#include <SDL.h>
#endif

extern "C" char** environ;

namespace script = plat::backend::script;
using fuzz::Input;

namespace {

// A run's real time is no budget: a loaded machine stretches it many times over, and
// the program's own waits take up to 9.6 s with the SDL backend's real clock (48 delays
// of up to 199 ms). The budget is the child's processor time; a run still going after
// this long waits for ever (a wait whose end never comes spends no processor time),
// well past any of those and under libFuzzer's own 60 s.
constexpr double run_seconds = 45;
constexpr int max_script_lines = 24;
constexpr int max_program_calls = 48;
constexpr int coverage_fd = 200;  // where the child finds the shared memory

// ---- what the parent and the child share ------------------------------------------------

// The shared memory: what the child says of its run, then its coverage counters.
struct Shared {
  std::size_t counters = 0;  // the counters' size, the same in both
  int ended = 0;             // the child's exit handler ran
  int status = -1;           // the status it ran with
  int main_ended = 0;        // the program returned
  int closebox_ends = 0;     // a window whose close box ends the program was open
  int opened = 0;            // a window was opened
  int close_sent = 0;        // the child sent its window the close box's event
  std::uint8_t coverage[1];  // `counters` bytes
};
Shared* shared = nullptr;
std::size_t shared_size = 0;

// The coverage counters of the whole binary, one section of it (__sancov_cntrs), found
// in the binary's section headers: a source that names the section's bounds itself
// takes them from the coverage pass, and libFuzzer then sees no counters at all.
struct Counters {
  std::uint8_t* start = nullptr;
  std::size_t size = 0;
};

int first_object(dl_phdr_info* info, std::size_t, void* bias) {
  *static_cast<std::uintptr_t*>(bias) = info->dlpi_addr;
  return 1;  // the program itself comes first
}

Counters find_counters() {
  Counters c;
  std::FILE* exe = std::fopen("/proc/self/exe", "rb");
  if (exe == nullptr) return c;
  Elf64_Ehdr header;
  std::vector<Elf64_Shdr> sections;
  std::vector<char> names;
  if (std::fread(&header, sizeof header, 1, exe) == 1 && header.e_shentsize == sizeof(Elf64_Shdr)) {
    sections.resize(header.e_shnum);
    if (std::fseek(exe, static_cast<long>(header.e_shoff), SEEK_SET) == 0 &&
        std::fread(sections.data(), sizeof(Elf64_Shdr), sections.size(), exe) == sections.size() &&
        header.e_shstrndx < sections.size()) {
      const Elf64_Shdr& table = sections[header.e_shstrndx];
      names.resize(table.sh_size + 1);
      if (std::fseek(exe, static_cast<long>(table.sh_offset), SEEK_SET) != 0 ||
          std::fread(names.data(), 1, table.sh_size, exe) != table.sh_size)
        names.clear();
    }
  }
  std::fclose(exe);
  std::uintptr_t bias = 0;
  dl_iterate_phdr(first_object, &bias);
  for (const Elf64_Shdr& section : sections)
    if (section.sh_name < names.size() &&
        std::strcmp(names.data() + section.sh_name, "__sancov_cntrs") == 0) {
      c.start = reinterpret_cast<std::uint8_t*>(bias + section.sh_addr);
      c.size = section.sh_size;
    }
  return c;
}

const Counters counters = find_counters();

std::size_t counter_bytes() { return counters.size; }

// ---- the setup an input chooses -------------------------------------------------------

// Where BGI_SCRIPT or BGI_REPLY points.
enum class Where {
  unset,
  file,
  fifo,
  dev_null,
  dev_full,
  stdout_dash,
  dev_stdout,
  dev_stderr,
  folder,
  missing,
  empty
};

struct Setting {
  const char* name = "";
  bool set = false;
  std::string value;
  bool bad = false;  // a value the program must refuse, with status 2
  // Read as the program starts (before main), not when its window system starts.
  bool at_start() const {
    return std::strcmp(name, "BGI_KEYS") == 0 || std::strcmp(name, "BGI_PROFILE") == 0;
  }
};

// The backend a run gets: what BGI_BACKEND names, or the build's default.
enum class Backend { headless, sdl, none };

struct Setup {
  Backend backend = Backend::headless;
  int scale = 0;  // BGI_SCALE's fixed factor, 0 for none or auto
  std::vector<Setting> settings;
  Where script_at = Where::unset;
  Where reply_at = Where::unset;
  std::vector<std::string> lines;  // the script
  std::vector<bool> malformed;     // each line, as the parser takes it
  std::string faces_table;         // a faces.tsv of the input's, for BGI_FACES=faces
};

// A value from a list of good ones and a list of bad ones, or unset.
Setting choose(Input& in, const char* name, std::initializer_list<const char*> good,
               std::initializer_list<const char*> bad) {
  Setting s;
  s.name = name;
  const std::uint8_t b = in.byte();
  if (b < 48) return s;  // unset
  s.set = true;
  if (b < 160 || bad.size() == 0) {
    s.value = good.begin()[b % good.size()];
  } else if (b < 248) {
    s.value = bad.begin()[b % bad.size()];
    s.bad = true;
  } else {
    s.value = in.text();  // any bytes: bad unless they happen to be good
    s.bad = true;
    for (const char* g : good) s.bad = s.bad && s.value != g;
  }
  return s;
}

Where where(Input& in, bool script_side) {
  static constexpr Where script_kinds[] = {Where::unset,  Where::file,    Where::file,
                                           Where::fifo,   Where::fifo,    Where::dev_null,
                                           Where::folder, Where::missing, Where::empty};
  static constexpr Where reply_kinds[] = {Where::unset,       Where::file,       Where::fifo,
                                          Where::stdout_dash, Where::dev_stdout, Where::dev_stderr,
                                          Where::dev_null,    Where::dev_full,   Where::folder,
                                          Where::missing,     Where::empty};
  const std::uint8_t b = in.byte();
  return script_side ? script_kinds[b % std::size(script_kinds)]
                     : reply_kinds[b % std::size(reply_kinds)];
}

std::string snap_path(Input& in) {
  static const char* const paths[] = {"s0.png", "s1.ppm",    "s2.PNG", "sub/s.png", "fifo",
                                      "dir",    "/dev/null", "s3.png", "s 4.png"};
  return paths[in.byte() % std::size(paths)];
}

std::string number(Input& in) {
  static const char* const odd[] = {"-1",   "2147483647", "2147483648", "99999999999",
                                    "0x10", "+5",         "",           "1.5"};
  const std::uint8_t b = in.byte();
  return b < 230 ? std::to_string(in.byte() * 3) : odd[b % std::size(odd)];
}

std::string script_line(Input& in) {
  static const char* const keys[] = {
      "a",      "Esc",   "Enter",  "Tab", "Backspace", "Space", "Left", "F1", "F12",    "Home",
      "Center", "Shift", "ctrl+c", "#0",  "#255",      "#256",  "Foo",  "",   "ctrl+@", "PageDown"};
  static const char* const buttons[] = {"", " left", " right", " middle", " other"};
  const std::string at = " " + number(in) + " " + number(in);
  switch (in.byte() % 16) {
    case 0:
    case 1:
      return "wait " + number(in);
    case 2:
    case 3:
      return std::string("key ") + keys[in.byte() % std::size(keys)];
    case 4:
      return "text " + in.text();
    case 5:
      return "move" + at;
    case 6:
      return "press" + at + buttons[in.byte() % std::size(buttons)];
    case 7:
      return "release" + at + buttons[in.byte() % std::size(buttons)];
    case 8: {
      const char* word = in.byte() & 1 ? "click" : "dblclick";
      return word + at + buttons[in.byte() % std::size(buttons)];
    }
    case 9:
      return "resize" + at;
    case 10: {
      static const char* const words[] = {"minimize", "restore", "expose",      "close",
                                          "sync",     "sync 1",  "# a comment", ""};
      return words[in.byte() % std::size(words)];
    }
    case 11:
    case 12: {
      const char* word = in.byte() & 1 ? "snap " : "snappage ";
      return word + snap_path(in);
    }
    case 13:
      return "sync";
    default:
      return in.text();  // any bytes
  }
}

// The display of the X server that the target runs for the SDL backend: empty when
// the build has no SDL backend or no server could be started.
std::string display;

Setup decode(Input& in) {
  Setup s;
  // Mostly the headless backend (a run of it costs a tenth of a real window's).
  Setting backend;
  backend.name = "BGI_BACKEND";
  const std::uint8_t b = in.byte();
  static const char* const bad_backends[] = {"HEADLESS", "headless ", "web",
                                             "none",     "win32",     "SDL"};
  backend.set = b >= 190 && b < 220 ? b >= 210 : true;  // 190..209 unset, 210..219 empty
  if (b < 160)
    backend.value = "headless";
  else if (b < 190)
    backend.value = "sdl";
  else if (b >= 220) {
    backend.value = bad_backends[b % std::size(bad_backends)];
    backend.bad = true;
  }
#if BGI_HAVE_SDL
  constexpr bool with_sdl = true;
#else
  constexpr bool with_sdl = false;
  if (backend.value == "sdl") backend.bad = true;  // a name the build lacks
#endif
  s.settings.push_back(backend);

  if (backend.bad)
    s.backend = Backend::none;
  else if (backend.value == "sdl" ||
           (with_sdl && backend.value.empty()))  // unset or empty: the default
    s.backend = Backend::sdl;
  s.settings.push_back(choose(in, "BGI_SCREEN",
                              {"320x240", "1x1", "16384x2", "3x16384", "007x5", "640x480"},
                              {"0x10", "16385x1", "10x", "x10", "10x10x", " 10x10", "+10x10",
                               "10X10", "", "10x-1", "abc"}));
  s.settings.push_back(
      choose(in, "BGI_KEYS", {"extended", "plain", ""}, {"Extended", "extended ", "x", "plains"}));
  s.settings.push_back(
      choose(in, "BGI_FACES", {"shipped", "", "faces", "system"}, {"nofaces", "missing"}));
  // The headless backend ignores BGI_SCALE, the SDL backend BGI_SCREEN.
  Setting scale =
      choose(in, "BGI_SCALE", {"1", "2", "3", "auto", ""}, {"0", "9", "02", "AUTO", "2x"});
  if (s.backend != Backend::sdl) scale.bad = false;
  if (s.backend == Backend::sdl && scale.value.size() == 1) s.scale = scale.value[0] - '0';
  s.settings.push_back(scale);
  if (s.backend == Backend::sdl) s.settings[1].bad = false;
  s.script_at = where(in, true);
  s.reply_at = where(in, false);
  if (in.byte() & 1) s.faces_table = in.text();
  for (int n = in.byte() % (max_script_lines + 1); n > 0; --n) {
    std::string line = script_line(in);
    for (char& c : line)
      if (c == '\n') c = ' ';  // one line each
    s.lines.push_back(line);
    s.malformed.push_back(!script::parse(s.lines.back()).ok());
  }
  return s;
}

bool sets_script(Where w) { return w != Where::unset; }
bool bad_script(Where w) { return w == Where::folder || w == Where::missing || w == Where::empty; }
bool bad_reply(Where w) { return w == Where::folder || w == Where::missing || w == Where::empty; }
// The reply channels whose lines the target reads back.
bool readable_reply(Where w) {
  return w == Where::file || w == Where::fifo || w == Where::stdout_dash ||
         w == Where::dev_stdout || w == Where::dev_stderr;
}

// ---- the child: the program ---------------------------------------------------------------

Input* program = nullptr;
Setup child_setup;  // the child's own decoding of the input's setup
int calls = 0;

bool closed() { return bgi::inspect::opening().closedbyprogram; }

// Whether a getch now could wait for ever: with a real window no key may ever come.
bool might_wait_for_ever() { return child_setup.backend == Backend::sdl && !closed() && !kbhit(); }

#if BGI_HAVE_SDL
// The window the library opened last (SDL numbers its windows from 1; one is open at a
// time), or none.
SDL_Window* sdl_window() {
  SDL_Window* last = nullptr;
  for (Uint32 id = 1; id < 512; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) last = w;
  return last;
}

bool handlers_registered() {
  for (auto* handler : bgi::inspect::mouse().handlers)
    if (handler != nullptr) return true;
  return false;
}

[[noreturn]] void child_fault(const char* what) {
  std::fprintf(stderr, "program_run (the child): %s\n", what);
  std::abort();
}

// Waits until the library has taken what was pushed: a poll takes what has reached the X
// connection, and what SDL keeps in its own queue (pushed events among it) a few ms
// later; a wait takes both at once.
void taken() { delay(3); }

void push_key(Uint32 window, SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = window;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

// What a user does to a real window, through SDL's own event queue (the screenshot key,
// keys and text, the pointer) and the window system (sizes, minimising), checked where
// the settings say what comes of it: the screenshot key never reaches the program, and
// at a fixed BGI_SCALE a press at (x, y) of the window is one at (x / N, y / N).
void sdl_event(Input& in) {
  SDL_Window* window = sdl_window();
  if (window == nullptr || closed()) return;
  const Uint32 id = SDL_GetWindowID(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const int x = 1 + in.byte() * 4 % std::max(w - 2, 1), y = 1 + in.byte() * 4 % std::max(h - 2, 1);
  switch (in.byte() % 7) {
    case 0: {
      taken();  // what was waiting, taken first
      const int before = bgi::inspect::input().keybuffer.writepos;
      push_key(id, SDLK_PRINTSCREEN, true);
      push_key(id, SDLK_PRINTSCREEN, false);
      taken();
      if (!handlers_registered() && bgi::inspect::input().keybuffer.writepos != before)
        child_fault("the screenshot key reached the program");
      break;
    }
    case 1: {
      const char text[2] = {static_cast<char>('a' + in.byte() % 26), 0};
      push_key(id, text[0], true);
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.windowID = id;
      std::memcpy(e.text.text, text, sizeof text);
      SDL_PushEvent(&e);
      push_key(id, text[0], false);
      break;
    }
    case 2: {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = id;
      e.motion.x = x;
      e.motion.y = y;
      SDL_PushEvent(&e);
      break;
    }
    case 3: {
      // Inside the window, off its border (where a position is taken from the real
      // pointer), at a scale that the setting fixes.
      const bool check = w >= 3 && h >= 3 && child_setup.scale > 0 && !handlers_registered();
      if (check) {
        clearmouseclick(WM_LBUTTONDOWN);
        clearmouseclick(WM_LBUTTONDBLCLK);
      }
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      e.type = SDL_MOUSEBUTTONUP;
      e.button.state = SDL_RELEASED;
      SDL_PushEvent(&e);
      if (!check) break;
      taken();
      int cx = -1, cy = -1;
      if (ismouseclick(WM_LBUTTONDOWN))
        getmouseclick(WM_LBUTTONDOWN, cx, cy);
      else
        getmouseclick(WM_LBUTTONDBLCLK, cx, cy);
      if (cx != x / child_setup.scale || cy != y / child_setup.scale) {
        std::fprintf(stderr,
                     "program_run (the child): a press at (%d, %d) of a %d by %d window at scale "
                     "%d came at (%d, %d)\n",
                     x, y, w, h, child_setup.scale, cx, cy);
        child_fault("a press in the scaled window is not at its position divided by the scale");
      }
      break;
    }
    case 4: {
      const int sw = 1 + in.byte() * 3, sh = 1 + in.byte() * 3;
      SDL_SetWindowSize(window, sw, sh);
    } break;
    case 5:
      if (in.byte() & 1)
        SDL_MinimizeWindow(window);
      else
        SDL_RestoreWindow(window);
      break;
    default: {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = id;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&e);
      shared->close_sent = 1;
    }
  }
}
#else
void sdl_event(Input&) {}
#endif

void child_call(Input& in);

void handler_runs(int, int) {
  for (int n = program->byte() % 4; n > 0 && program->more() && calls < max_program_calls; --n)
    child_call(*program);
}

void open_window(Input& in) {
  const std::uint8_t how = in.byte();
  if (how < 128) {
    const bool closeflag = in.byte() & 1;
    const int w = 1 + in.byte() % 200, h = 1 + in.byte() % 150;
    const int left = in.small(50), top = in.small(50);
    const int number =
        initwindow(w, h, how & 1 ? "program" : nullptr, left, top, how & 2, closeflag);
    if (number >= 0) {
      shared->opened = 1;
      if (closeflag) shared->closebox_ends = 1;
    }
    return;
  }
  int driver = in.small(12), mode = in.small(6);
  if (mode == 3) mode = 2;  // not maximised: the screen may be large
  if (how & 2) {
    initgraph(&driver, &mode, "");  // the classic screen
  } else {
    const int w = how & 1 ? in.byte() % 300 : 0, h = how & 1 ? in.byte() % 200 : 0;
    initgraph(&driver, &mode, "", w, h);
  }
  if (graphresult() == grOk) {
    shared->opened = 1;
    shared->closebox_ends = 1;
  }
}

void child_call(Input& in) {
  ++calls;
  static constexpr int kinds[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                  WM_LBUTTONDBLCLK};
  const int kind = kinds[in.byte() % std::size(kinds)];
  int x = 0, y = 0;
  switch (in.byte() % 17) {
    case 0: {
      const int font = in.small(11), direction = in.small(2);
      settextstyle(font, direction, in.small(5));
      const int tx = in.byte(), ty = in.byte();
      outtextxy(tx, ty, in.text().c_str());
      break;
    }
    case 1:
      setfillstyle(in.small(13), in.colour());
      {
        const int l = in.byte(), t = in.byte(), r = in.byte(), b = in.byte();
        bar(l, t, r, b);
        const int cx = in.byte(), cy = in.byte();
        circle(cx, cy, in.byte() % 50);
      }
      break;
    case 2:
      if (!might_wait_for_ever()) (void)getch();
      break;
    case 3:
      if (kbhit()) (void)getch();
      break;
    case 4:
      delay(in.byte() % 200);
      break;
    case 5:
      (void)ismouseclick(kind);
      getmouseclick(kind, x, y);
      (void)mousex();
      (void)clickhit();
      (void)presshit();
      (void)pointerx();
      break;
    case 6:
      registermousehandler(kind, in.byte() & 1 ? handler_runs : nullptr);
      break;
    case 7:
      closegraph();
      break;
    case 8:
      open_window(in);
      break;
    case 9:
      if (in.byte() & 1)
        restorecrtmode();
      else
        setgraphmode(getgraphmode());
      break;
    case 10:
      if (in.byte() & 1)
        sound(in.byte() * 20);
      else
        nosound();
      break;
    case 11:
      if (in.byte() & 1) {
        const int r = in.byte();
        readimagefile("s0.png", 0, 0, r, in.byte());
      } else {
        const int r = in.byte();
        writeimagefile("w.png", 0, 0, r, in.byte());
      }
      break;
    case 12: {
      const int gx = in.small(80);
      gotoxy(gx, in.small(25));
    }
      textcolor(in.byte());
      clrscr();
      if (!might_wait_for_ever()) (void)getche();
      break;
    case 14:
    case 15:
      if (child_setup.backend == Backend::sdl) sdl_event(in);
      break;
    default:
      swapbuffers();
      setactivepage(in.small(2));
      cleardevice();
  }
}

void child_ends(int status, void*) {
  shared->status = status;
  std::memcpy(shared->coverage, counters.start, shared->counters);
  shared->ended = 1;
}

[[noreturn]] void child_main(const char* input_path) {
  void* memory = ::mmap(nullptr, shared_size = sizeof(Shared) + counter_bytes(),
                        PROT_READ | PROT_WRITE, MAP_SHARED, coverage_fd, 0);
  if (memory == MAP_FAILED) std::_Exit(99);
  shared = static_cast<Shared*>(memory);
  if (shared->counters != counter_bytes()) std::_Exit(98);
  // First of the exit handlers, so the last to run: after the library's own.
  ::on_exit(child_ends, nullptr);
  fuzz::set_budget("program_run (the child)", 6, 64);
  static const fuzz::BudgetedInput budget;
  std::vector<std::uint8_t> bytes;
  if (std::FILE* file = std::fopen(input_path, "rb")) {
    std::uint8_t chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  Input in(bytes.data(), bytes.size());
  child_setup = decode(in);  // the setup, which the parent made
  program = &in;
  open_window(in);
  while (in.more() && calls < max_program_calls) child_call(in);
  shared->main_ended = 1;
  std::exit(0);
}

// ---- the parent: a run ---------------------------------------------------------------------

std::string base;     // the target's own folder
std::string run_dir;  // the child's, emptied before each run

[[noreturn]] void fault(const std::string& what, const std::string& err) {
  std::fprintf(stderr, "program_run: the child's standard error:\n%s\nprogram_run: %s\n",
               err.c_str(), what.c_str());
  std::abort();
}

using fuzz::empty_folder;
using fuzz::read_file;
using fuzz::write_file;

// Reads what a descriptor has now; false at its end.
bool take(int fd, std::string& into) {
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n > 0) into.append(chunk, static_cast<std::size_t>(n));
  return n != 0 && !(n < 0 && errno != EAGAIN && errno != EINTR);
}

double seconds_now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

std::string path_for(Where w, const std::string& file) {
  switch (w) {
    case Where::file:
      return run_dir + "/" + file + ".txt";
    case Where::fifo:
      return run_dir + "/" + file + ".fifo";
    case Where::dev_null:
      return "/dev/null";
    case Where::dev_full:
      return "/dev/full";
    case Where::stdout_dash:
      return "-";
    case Where::dev_stdout:
      return "/dev/stdout";
    case Where::dev_stderr:
      return "/dev/stderr";
    case Where::folder:
      return run_dir;
    case Where::missing:
      return run_dir + "/missing/" + file;
    default:
      return "";
  }
}

struct Outcome {
  int status = -1;  // the exit status, or -1 after a signal
  int signal = 0;
  std::string out, err, reply;
};

// Runs the child on the input, driving its FIFOs, until it ends.
Outcome run(const std::uint8_t* data, std::size_t size, const Setup& setup) {
  empty_folder(run_dir);
  const std::string input_path = base + "/input";
  write_file(input_path, std::string(reinterpret_cast<const char*>(data), size));
  std::string text;
  for (const std::string& line : setup.lines) text += line + "\n";
  ::mkdir((run_dir + "/dir").c_str(), 0755);
  ::mkfifo((run_dir + "/fifo").c_str(), 0644);
  ::mkdir((run_dir + "/faces").c_str(), 0755);
  write_file(run_dir + "/faces/faces.tsv", setup.faces_table);
  const std::string script_path = path_for(setup.script_at, "script");
  const std::string reply_path = path_for(setup.reply_at, "reply");
  if (setup.script_at == Where::file) write_file(script_path, text);
  if (setup.script_at == Where::fifo) ::mkfifo(script_path.c_str(), 0644);
  if (setup.reply_at == Where::fifo) ::mkfifo(reply_path.c_str(), 0644);
  int reply_fd = -1;
  if (setup.reply_at == Where::fifo)
    reply_fd = ::open(reply_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

  // The child's environment: this one's without its BGI_* settings, then the input's.
  std::vector<std::string> env;
  // No leak check at the child's end: it ends inside the library's calls, where what a
  // program holds is not all reachable; the test suite's sanitizer build checks leaks.
  std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
      sanitizer = std::string(*e) + ":detect_leaks=0";
    else if (std::strncmp(*e, "BGI_", 4) != 0 && std::strncmp(*e, "FUZZ_PROGRAM", 12) != 0 &&
             std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0)
      env.emplace_back(*e);
  }
  env.push_back(sanitizer);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  for (const Setting& s : setup.settings) {
    if (!s.set) continue;
    std::string value = s.value;
    if (std::strcmp(s.name, "BGI_FACES") == 0 && value == "faces") value = run_dir + "/faces";
    if (std::strcmp(s.name, "BGI_FACES") == 0 && value == "nofaces") value = run_dir + "/dir";
    if (std::strcmp(s.name, "BGI_FACES") == 0 && value == "missing") value = run_dir + "/missing";
    env.push_back(std::string(s.name) + "=" + value);
  }
  if (sets_script(setup.script_at)) env.push_back("BGI_SCRIPT=" + script_path);
  if (setup.reply_at != Where::unset) env.push_back("BGI_REPLY=" + reply_path);
  env.push_back("FUZZ_PROGRAM_RUN=" + input_path);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char name[] = "program_run";
  char* argv[] = {name, nullptr};

  std::memset(static_cast<void*>(shared), 0, shared_size);
  shared->counters = counter_bytes();
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) fault("no pipes", "");
  const pid_t child = ::fork();
  if (child < 0) fault("cannot fork", "");
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::signal(SIGPIPE, SIG_DFL);  // as a program starts
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    if (::chdir(run_dir.c_str()) != 0) ::_exit(97);
    ::execve("/proc/self/exe", argv, envp.data());
    ::_exit(96);
  }
  ::close(out[1]);
  ::close(err[1]);
  ::fcntl(out[0], F_SETFL, O_NONBLOCK);
  ::fcntl(err[0], F_SETFL, O_NONBLOCK);

  Outcome o;
  int script_fd = -1;
  std::size_t written = 0;
  bool script_done = setup.script_at != Where::fifo;
  const double deadline = seconds_now() + run_seconds;
  int wstatus = 0;
  for (;;) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    ::poll(fds, 2, 2);
    take(out[0], o.out);
    take(err[0], o.err);
    if (reply_fd >= 0) take(reply_fd, o.reply);
    if (!script_done) {
      if (script_fd < 0) script_fd = ::open(script_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (script_fd >= 0) {
        const ssize_t n = ::write(script_fd, text.data() + written, text.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (written == text.size() || (n < 0 && errno == EPIPE)) {
          ::close(script_fd);
          script_done = true;
        }
      }
    }
    const pid_t ended = ::waitpid(child, &wstatus, WNOHANG);
    if (ended == child) break;
    if (seconds_now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &wstatus, 0);
      take(err[0], o.err);
      fault("the program did not end in " + std::to_string(static_cast<int>(run_seconds)) + " s",
            o.err);
    }
  }
  if (script_fd >= 0 && !script_done) ::close(script_fd);
  while (take(out[0], o.out)) {
  }
  while (take(err[0], o.err)) {
  }
  if (reply_fd >= 0) {
    while (take(reply_fd, o.reply)) {
    }
    ::close(reply_fd);
  }
  ::close(out[0]);
  ::close(err[0]);
  if (setup.reply_at == Where::file) o.reply = read_file(reply_path);
  if (setup.reply_at == Where::stdout_dash || setup.reply_at == Where::dev_stdout) o.reply = o.out;
  if (setup.reply_at == Where::dev_stderr) o.reply = o.err;
  if (WIFEXITED(wstatus)) o.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) o.signal = WTERMSIG(wstatus);
  static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
  if (show)
    std::fprintf(stderr, "program_run: the %s run took %.3f s, status %d; its standard error:\n%s",
                 setup.backend == Backend::sdl ? "SDL" : "headless",
                 seconds_now() - deadline + run_seconds, o.status, o.err.c_str());
  // The child's coverage, as if this process had run it.
  if (shared->ended) {
    for (std::size_t i = 0; i < shared->counters; ++i)
      if (shared->coverage[i] > counters.start[i]) counters.start[i] = shared->coverage[i];
  }
  return o;
}

// ---- the checks ------------------------------------------------------------------------------

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool starts(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The script's line N (from 1) as the message names it: "BGI_SCRIPT line N: ...".
long script_line_named(const std::string& message) {
  const std::size_t at = message.find(" line ");
  if (at == std::string::npos) return -1;
  return std::strtol(message.c_str() + at + 6, nullptr, 10);
}

void check(const Setup& setup, const Outcome& o) {
  const std::vector<std::string> err = lines_of(o.err);
  if (o.signal != 0) fault("the program ended by signal " + std::to_string(o.signal), o.err);
  if (o.status < 0 || o.status > 3)
    fault("the program ended with status " + std::to_string(o.status), o.err);
  const Setting* bad = nullptr;
  bool bad_at_start = false;
  for (const Setting& s : setup.settings) {
    if (s.bad && bad == nullptr) bad = &s;
    if (s.bad && s.at_start()) bad_at_start = true;
  }
  const bool headless = setup.backend == Backend::headless;
  const bool bad_path = headless && (bad_script(setup.script_at) || bad_reply(setup.reply_at));
  if (setup.backend == Backend::sdl && display.empty()) {
    // No X server: the SDL backend has no display, and says so.
    if (bad == nullptr && (o.status != 1 || o.err.find("no display") == std::string::npos))
      fault("the SDL backend without a display did not end with status 1", o.err);
    return;
  }
  // A bad setting read at the start always ends the program; one of the window system's
  // ends it when that starts, and no window ever opens (a classic screen refused opens
  // none, and starts nothing).
  if ((bad != nullptr || bad_path) && shared->opened) fault("a bad setting was taken", o.err);
  if (bad_at_start && o.status != 2) fault("a bad setting was taken at the start", o.err);
  if (o.status == 2) {
    // The line that says why: a setting the input made bad, a malformed line of the
    // script, a snapshot or a reply that cannot be written.
    bool explained = false;
    for (const std::string& line : err) {
      for (const Setting& s : setup.settings)
        if (s.bad && starts(line, std::string(s.name) + "=")) explained = true;
      if (bad_path && (starts(line, "BGI_SCRIPT=") || starts(line, "BGI_REPLY="))) explained = true;
      if (starts(line, "BGI_REPLY=") && line.find("cannot write") != std::string::npos)
        explained = true;
      if (starts(line, "BGI_SCRIPT line ")) {
        const long n = script_line_named(line);
        const bool snapshot = line.find(": snapshot ") != std::string::npos;
        if (n >= 1 && n <= static_cast<long>(setup.lines.size()) &&
            (setup.malformed[n - 1] || (snapshot && starts(setup.lines[n - 1], "snap"))))
          explained = true;
      }
    }
    if (!explained) fault("status 2 without a line that says why", o.err);
    return;
  }
  if (o.status == 3) {
    if (o.err.find("the script is used up while the program waits") == std::string::npos)
      fault("status 3 without saying that the script was used up", o.err);
    if (shared->main_ended) fault("status 3 after the program returned", o.err);
  }
  if (o.status == 0 && !shared->main_ended) {
    bool close = false;
    for (const std::string& line : setup.lines)
      close = close || std::holds_alternative<script::Close>(script::parse(line).command);
    if (!(close || shared->close_sent) || !shared->closebox_ends)
      fault("the program ended with status 0 in its middle, with no close box", o.err);
  }
  // Status 1: no window was ever opened (the classic screen refuses a driver or mode it
  // lacks) when the program waited.
  if (o.status == 1 && shared->opened) fault("status 1, though a window was opened", o.err);
  for (const std::string& line : err) {
    if (starts(line, "ALSA lib")) fault("the sound library's own messages reached stderr", o.err);
    // Each screenshot saved is a whole PNG file where the line says.
    if (starts(line, "screenshot saved: ")) {
      const std::string bytes = read_file(line.substr(18));
      if (!starts(bytes, "\x89PNG\r\n\x1a\n") || bytes.find("IEND") == std::string::npos)
        fault("the screenshot " + line.substr(18) + " is no whole PNG file", o.err);
    }
  }

  if (!headless || !readable_reply(setup.reply_at)) return;
  int syncs = 0, snaps = 0;
  for (const std::string& line : setup.lines) {
    const script::Parsed p = script::parse(line);
    if (!p.ok()) break;  // the run ends there
    if (std::holds_alternative<script::Sync>(p.command)) ++syncs;
    if (std::holds_alternative<script::Snap>(p.command)) ++snaps;
  }
  double last_sync = -1;
  std::string last;
  for (const std::string& line : lines_of(o.reply)) {
    const bool reply = starts(line, "snap ") || starts(line, "snappage ") ||
                       starts(line, "sync ") || starts(line, "exit ");
    if (!reply) {
      if (setup.reply_at == Where::dev_stderr) continue;  // the program's own messages
      fault("the reply channel holds a line that is no reply: " + line, o.err);
    }
    last = line;
    if (starts(line, "sync ")) {
      const double t = std::strtod(line.c_str() + 5, nullptr);
      if (t < last_sync) fault("a sync went back in time: " + line, o.err);
      last_sync = t;
      if (--syncs < 0) fault("more syncs replied than the script asked for", o.err);
    } else if (starts(line, "snap")) {
      if (--snaps < 0) fault("more snapshots replied than the script asked for", o.err);
      std::string path = line.substr(line.find(' ') + 1);
      if (path.size() > 6 && path.compare(path.size() - 6, 6, " empty") == 0) continue;
      if (path[0] == '/') continue;  // a device
      const std::string bytes = read_file(run_dir + "/" + path);
      const bool png = starts(bytes, "\x89PNG\r\n\x1a\n") && bytes.size() > 8 &&
                       bytes.find("IEND") != std::string::npos;
      const bool ppm = starts(bytes, "P6\n");
      if (!png && !ppm) fault("the snapshot " + path + " is no whole picture", o.err);
    }
  }
  // The channel opens with the window system, which a window opened started (a program
  // whose classic screen was refused may never start it).
  if (shared->opened) {
    const std::string exit_line = "exit " + std::to_string(o.status);
    if (last != exit_line)
      fault("the reply channel does not end with `" + exit_line + "`",
            o.err + "\nreply:\n" + o.reply);
  }
}

// Starts an X server of this process's own (Xvfb on the first free display, which it
// writes on a pipe once it takes connections; it ends with this process): its display,
// or empty when there is none to start.
std::string start_x_server() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return "";
  const pid_t server = ::fork();
  if (server == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int nothing = ::open("/dev/null", O_RDWR);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
    const int ready = ::dup(fds[1]);  // without close-on-exec
    const std::string fd = std::to_string(ready);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string number;
  const double deadline = seconds_now() + 30;  // a loaded machine starts it slowly
  while (server > 0 && number.find('\n') == std::string::npos && seconds_now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char chunk[32];
    const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    number.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    std::fprintf(stderr, "program_run: no X server (Xvfb) for the SDL backend's runs\n");
    return "";
  }
  return ":" + number.substr(0, number.find('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shared_size = sizeof(Shared) + counter_bytes();
  if (const char* input = std::getenv("FUZZ_PROGRAM_RUN")) child_main(input);
  fuzz::set_budget("program_run", 12, 64);
  if (std::getenv("FUZZ_SHOW") != nullptr)
    std::fprintf(stderr, "program_run: %zu coverage counters at %p\n", counters.size,
                 static_cast<void*>(counters.start));
  ::signal(SIGPIPE, SIG_IGN);  // a child that ends before it reads all its script
  const int memory = ::memfd_create("program_run coverage", 0);
  if (memory < 0 || ::ftruncate(memory, static_cast<off_t>(shared_size)) != 0 ||
      ::dup2(memory, coverage_fd) < 0) {
    std::perror("program_run: shared memory");
    std::exit(1);
  }
  ::close(memory);
  void* at = ::mmap(nullptr, shared_size, PROT_READ | PROT_WRITE, MAP_SHARED, coverage_fd, 0);
  if (at == MAP_FAILED) {
    std::perror("program_run: shared memory");
    std::exit(1);
  }
  shared = static_cast<Shared*>(at);
  base = fuzz::own_folder("program_run");
  run_dir = base + "/run";
  ::mkdir(run_dir.c_str(), 0755);
#if BGI_HAVE_SDL
  display = start_x_server();
#endif
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  Input in(data, size);
  const Setup setup = decode(in);
  const Outcome o = run(data, size, setup);
  check(setup, o);
  return 0;
}
