// Fuzz target: the window's life through the classic interface: opening, closing and
// reopening it in every form (the classic screen among them), in the middle of an input
// and inside mouse handlers, with the calls of graphics.h, conio.h and dos.h that the
// drawing target leaves out.
//
// The input is a program, as for the drawing target (fuzz_input.h): each operation a
// byte choosing a call, the bytes after it its arguments. The calls: initgraph (the
// classic three arguments, which open the classic screen, and five: a width and a
// height, or 0 and 0; any driver and mode),
// initwindow (any size, title, corner and flags), closegraph (every window, this one or
// another number), setgraphmode, restorecrtmode, the driver and mode queries,
// graphresult and grapherrormsg, getdefaultpalette, the mouse queries (clickhit,
// presshit, clickx, clicky and pointerx among them), registermousehandler, kbhit, getch,
// getche, delay, clrscr, gotoxy, textcolor, sound, nosound and a few figures; conio.h's
// text (cprintf, cputs, putch, cgets, cscanf, window, textattr, textbackground,
// highvideo, lowvideo, normvideo, clreol, delline, insline, _setcursortype, wherex,
// wherey) and the standard streams (printf, puts, putchar, fwrite, scanf, getchar,
// fgets: on the classic screen its text layer); dos.h's int86 and int86x with any
// registers (the mouse, the keyboard, any other interrupt), bioskey with any command,
// randomize and random; GetAsyncKeyState with any code, getmaxwidth and getmaxheight;
// getcurrentwindow and setcurrentwindow with any number; and window events through
// the script feed (fuzz_feed.h): keys, pointer moves, presses, releases and clicks,
// resize, minimise, restore, expose, and `window N` lines that aim them at another
// window. A mouse handler runs the input's next
// few operations, whatever they are, so that it draws, queries, waits, closes the
// window or opens another while the program waits in delay or getch.
//
// Standard input is /dev/null, at its end; standard output a pseudo-terminal that the
// target drains, so that the console calls write their sequences, and a getch after
// the program's own closegraph returns EOF rather than waiting. Before each getch while
// the window is open the target types a key, and again after each handler that ran inside
// it (the handler may have opened another window), so that no getch waits for ever; a
// line read there gets a few keys and an Enter, and keys are aimed at the current
// window first.
//
// Checked for each input:
//   - no sanitizer report, and the process never ends: neither the program's own
//     closegraph nor one in a handler ends it, whatever waits then;
//   - the budget (fuzz_budget.h): 5 s of processor time, 32 MiB of heap growth (an
//     endless wait, such as a delay whose timer went with its window, runs over it);
//   - the window holds the pixels of the page it shows, after every operation;
//   - what docs/window.md and docs/input.md say each call does, as far as its result
//     shows: initwindow's number, sizes and refusals; initgraph's driver, mode and sizes,
//     and the classic screen's refusals of a driver or mode it lacks; closegraph of one
//     window, of all, and of a number of no open window refused; setgraphmode's refusal
//     and its reopening after restorecrtmode at the same size; the default palette (each
//     profile's); grapherrormsg's messages; once the program has closed the window,
//     getch and getche give EOF, kbhit 1, and the mouse's positions stay as they were;
//     putch returns its character (c AND 255), cgets its buffer's text with a count within its
//     length, int86 out's ax, bioskey's shift state a state, random(n) 0 to n - 1,
//     GetAsyncKeyState bits 15 and 0 alone; setcurrentwindow makes an open window
//     current and refuses another number with grInvalidDeviceNum, changing nothing.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "conio.h"
#include "dos.h"
#include "fuzz_budget.h"
#include "fuzz_feed.h"
#include "fuzz_input.h"
#include "fuzz_window.h"
#include "graphics.h"
#include "inspect.h"  // whether the program has closed the window, its number

namespace inspect = bgi::inspect;
using fuzz::Input;

namespace {

constexpr int max_operations = 400;

fuzz::Feed* feed = nullptr;
Input* input = nullptr;  // the input that runs, which the handlers read on
int operations = 0;      // of the input, the handlers' included
int terminal = -1;       // the pseudo-terminal's side that standard output writes to
int lastnumber = -1;     // the number initwindow last returned
// The handlers that have run: an opening handles what is queued for the window it
// closes, so a handler may run inside it, and open or close windows of its own; what
// the opening gives is then checked no further.
int handlers_ran = 0;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "window_life: %s (operation %d)\n", what, operations);
  std::abort();
}

void expect(bool holds, const char* what) {
  if (!holds) fault(what);
}

bool closed() { return inspect::opening().closedbyprogram; }

// What the terminal was sent, read away so that standard output never blocks.
void drain_terminal() {
  std::fflush(stdout);
  char bytes[4096];
  while (::read(terminal, bytes, sizeof bytes) > 0) {
  }
}

// ---- the sizes and numbers of openings ------------------------------------------------

// A window's two sides: mostly a small window; now and then one side an edge of the
// range (0, negative, beyond 16384, INT_MAX), the other then small, so that a window's
// surface stays a few megabytes however large a side is.
void sides(Input& in, int& w, int& h) {
  static constexpr int edges[] = {0, -1, INT_MIN, 1, 16384, 16385, INT_MAX, 32768};
  const std::uint8_t kind = in.byte();
  w = 1 + in.byte() % 200;
  h = 1 + in.byte() % 150;
  if (kind >= 224) (kind & 1 ? w : h) = edges[kind % 8];
}

int side_taken(int side) { return side < 1 ? 1 : side > 16384 ? 16384 : side; }

const char* const driver_names[] = {"CGA",     "MCGA",     "EGA",    "EGA64", "EGAMONO",
                                    "IBM8514", "HERCMONO", "ATT400", "VGA",   "PC3270"};

// The sizes and mode the last opening asked for, as the program sees them.
struct Seen {
  int maxx, maxy, mode;
};
Seen seen() { return Seen{getmaxx(), getmaxy(), getgraphmode()}; }

// ---- the calls ------------------------------------------------------------------------

void call(Input& in);

// The getch and getche calls in progress while the window is open (a handler runs
// inside one).
int keys_awaited = 0;
// Of those, the reads of a whole line (cgets, cscanf, scanf, getchar, fgets on the
// classic screen's text layer): each needs an Enter too.
int lines_awaited = 0;

void type_key(Input& in);

// The handlers: each runs the input's next few operations (a byte says how many). A
// getch in progress waits on whatever window the handler leaves open, and a window the
// handler opened never had the key typed for it: it gets one.
void run_handler(int, int) {
  ++handlers_ran;
  for (int n = input->byte() % 5; n > 0 && input->more() && operations < max_operations; --n)
    call(*input);
  if (keys_awaited > 0) type_key(*input);
  if (lines_awaited > 0 && !closed()) feed->push("key #13");
}
void handler_a(int x, int y) { run_handler(x, y); }
void handler_b(int x, int y) { run_handler(x, y); }
void (*const handlers[])(int, int) = {handler_a, handler_b, nullptr};

using fuzz::mouse_kind;
using fuzz::mouse_kinds;

// What the mouse's positions were when the program closed the window: they stay so
// until it opens one again.
struct Positions {
  int mousex, mousey, clickx, clicky, pointerx;
  bool operator==(const Positions&) const = default;
};
Positions positions{};
Positions positions_now() { return Positions{mousex(), mousey(), clickx(), clicky(), pointerx()}; }

void after_closing() {
  if (closed()) positions = positions_now();
}

void open_window(Input& in) {
  int w, h;
  sides(in, w, h);
  std::string title;
  const char* titled = nullptr;
  switch (in.byte() % 4) {
    case 0:
      titled = "fuzz";
      break;
    case 1:
      title = in.text();
      titled = title.c_str();
      break;
    case 2:
      title.assign(100 + in.byte() * 16, 'T');  // a title that is not kept in place
      titled = title.c_str();
      break;
    default:
      break;  // none: the default title
  }
  const int left = in.any(), top = in.any();
  const std::uint8_t flags = in.byte();
  const bool wasclosed = closed();
  const Seen before = seen();
  const int ran = handlers_ran;
  const int number = initwindow(w, h, titled, left, top, flags & 1, flags & 2);
  if (handlers_ran != ran) {
    lastnumber = std::max(lastnumber, number);
    return;
  }
  if (w < 1 || h < 1 || w > 16384 || h > 16384) {
    expect(number == -1, "initwindow took a side outside 1..16384");
    expect(graphresult() == grError, "initwindow refused a size without grError");
    const Seen after = seen();
    expect(after.maxx == before.maxx && after.maxy == before.maxy && closed() == wasclosed,
           "initwindow's refusal changed the window");
    return;
  }
  if (number == -1 && inspect::windowsopen() == bgi::windowslots) {
    // Beside as many windows as can be open at once: refused, and the current one stays.
    expect(graphresult() == grError, "initwindow beside the most windows without grError");
    const Seen after = seen();
    expect(after.maxx == before.maxx && after.maxy == before.maxy && closed() == wasclosed,
           "initwindow's refusal changed the window");
    return;
  }
  expect(number > lastnumber, "initwindow's number is not past every number before");
  lastnumber = number;
  const Seen after = seen();
  expect(after.maxx == w - 1 && after.maxy == h - 1, "initwindow's window has another size");
  expect(after.mode == VGAHI && std::strcmp(getdrivername(), "VGA") == 0,
         "initwindow's window is not VGA, VGAHI");
  expect(!closed(), "initwindow's window is closed");
}

// The classic three arguments open the classic screen (docs/profiles.md): DETECT, or a
// driver with a mode of its range; anything else opens nothing and says why in the graph
// result and the driver variable.
void open_classic_screen(int driver, int mode) {
  const int asked_driver = driver, asked_mode = mode;
  int lo = -1, hi = -1;
  getmoderange(driver, &lo, &hi);
  const bool known = driver >= CGA && driver <= PC3270;
  const bool opens = driver == DETECT || (known && mode >= lo && mode <= hi);
  const bool wasclosed = closed();
  const Seen before = seen();
  const int ran = handlers_ran;
  initgraph(&driver, &mode, "");
  const int result = graphresult();
  if (handlers_ran != ran) return;
  if (!opens) {
    const int why = known ? grInvalidMode : grInvalidDriver;
    expect(result == why && driver == why, "the classic screen's refusal does not say why");
    const Seen after = seen();
    expect(closed() == wasclosed && after.maxx == before.maxx && after.maxy == before.maxy,
           "the classic screen's refusal changed the window");
    return;
  }
  expect(result == grOk && !closed(), "the classic screen opened no window");
  if (asked_driver == DETECT) {
    expect(driver == VGA && mode == VGAHI, "the classic screen's DETECT is not VGA, VGAHI");
    expect(getmaxx() == 639 && getmaxy() == 479, "the classic screen's DETECT is not 640 by 480");
  } else {
    expect(driver == asked_driver && mode == asked_mode, "the classic screen changed its mode");
  }
  expect(getgraphmode() == mode && std::strcmp(getdrivername(), driver_names[driver - 1]) == 0,
         "the classic screen's queries are not its driver and mode");
}

void open_graph(Input& in) {
  int driver = in.byte() < 200 ? in.small(12) : in.any();
  int mode = in.byte() < 200 ? in.small(7) : in.any();
  const std::uint8_t form = in.byte();
  if (form < 100) return open_classic_screen(driver, mode);
  const int asked_driver = driver, asked_mode = mode;
  int w = 0, h = 0;
  if (form & 1) sides(in, w, h);  // else 0 by 0: the sizes of the driver and mode
  const int ran = handlers_ran;
  initgraph(&driver, &mode, "", w, h);
  if (handlers_ran != ran) return;
  if (asked_driver < CGA || asked_driver > PC3270)
    expect(driver == VGA && mode == VGAHI, "initgraph's DETECT is not VGA, VGAHI");
  else
    expect(driver == asked_driver && mode == asked_mode, "initgraph changed a driver it knows");
  expect(graphresult() == grOk && !closed(), "initgraph opened no window");
  const Seen after = seen();
  expect(after.mode == mode, "getgraphmode is not initgraph's mode");
  expect(std::strcmp(getdrivername(), driver_names[driver - 1]) == 0,
         "getdrivername is not initgraph's driver");
  if (w != 0) expect(after.maxx == side_taken(w) - 1, "initgraph's width is not the one asked");
  if (h != 0) expect(after.maxy == side_taken(h) - 1, "initgraph's height is not the one asked");
}

void close_graph(Input& in) {
  const int number = inspect::opening().windownumber;  // the current window's
  const std::uint8_t b = in.byte();
  const int which = b < 100 ? ALL_WINDOWS : b < 200 ? number : in.any();
  const bool wasclosed = closed();
  const bool whichopen = which != ALL_WINDOWS && inspect::windowopen(which);
  (void)graphresult();
  closegraph(which);
  if (which == ALL_WINDOWS) {
    expect(closed() && inspect::windowsopen() == 0, "closegraph() left a window open");
  } else if (whichopen) {
    expect(!inspect::windowopen(which), "closegraph left the window open");
    // The current window closed: another open one became current, or none is open.
    if (which == number)
      expect(closed() != (inspect::windowsopen() > 0), "the closed window stayed current");
  } else if (which == number) {
    expect(closed() == wasclosed, "closegraph of the closed current window changed it");
  } else {
    expect(graphresult() == grInvalidDeviceNum, "closegraph of another number was not refused");
    expect(closed() == wasclosed, "closegraph of another number changed the window");
  }
  after_closing();
}

void set_graph_mode(Input& in) {
  const std::uint8_t b = in.byte();
  const int mode = b < 100 ? getgraphmode() : b < 200 ? b % 7 : in.any();
  int lo = 0, hi = 0;
  getmoderange(-1, &lo, &hi);
  const bool takes = (mode >= lo && mode <= hi) || mode == getgraphmode();
  const bool wasclosed = closed();
  const Seen before = seen();
  (void)graphresult();
  const int ran = handlers_ran;
  setgraphmode(mode);
  const int result = graphresult();
  if (handlers_ran != ran) return;
  if (!takes) {
    expect(result == grInvalidMode, "setgraphmode took a mode outside the driver's");
    expect(closed() == wasclosed, "setgraphmode's refusal changed the window");
    return;
  }
  expect(result == grOk && !closed(), "setgraphmode opened no window");
  const Seen after = seen();
  expect(after.mode == mode, "setgraphmode's window is not in its mode");
  if (mode == before.mode && (after.maxx != before.maxx || after.maxy != before.maxy)) {
    std::fprintf(stderr, "window_life: mode %d (driver %s, %s): %d by %d, then %d by %d\n", mode,
                 getdrivername(),
                 inspect::opening().profile == bgi::Profile::classic ? "classic" : "window",
                 before.maxx + 1, before.maxy + 1, after.maxx + 1, after.maxy + 1);
    fault("setgraphmode of the mode in force changed the size");
  }
}

void queries(Input& in) {
  int driver = -2, mode = -2;
  detectgraph(&driver, &mode);
  expect(driver == VGA && mode == VGAHI, "detectgraph is not VGA, VGAHI");
  int lo = 0, hi = 0;
  getmoderange(in.byte() < 200 ? in.byte() % 12 - 1 : in.any(), &lo, &hi);
  expect((lo == -1 && hi == -1) || (lo >= 0 && lo <= hi), "getmoderange is no range");
  const char* name = getmodename(in.byte() < 200 ? in.small(7) : in.any());
  expect(name != nullptr && std::strlen(name) < 48, "getmodename is no name");
  expect(getmaxmode() >= 0 && getmaxcolor() == 15 && getpalettesize() == 16,
         "the mode's limits are not the classic ones");
  (void)graphresult();
  expect(graphresult() == grOk, "graphresult did not reset");
  static constexpr int known[] = {grOk,
                                  grNoInitGraph,
                                  grNotDetected,
                                  grFileNotFound,
                                  grInvalidDriver,
                                  grNoLoadMem,
                                  grNoScanMem,
                                  grNoFloodMem,
                                  grFontNotFound,
                                  grNoFontMem,
                                  grInvalidMode,
                                  grError,
                                  grIOerror,
                                  grInvalidFont,
                                  grInvalidFontNum,
                                  grInvalidDeviceNum,
                                  grInvalidVersion};
  const int code = in.byte() < 200 ? in.byte() % 24 - 20 : in.any();
  const char* message = grapherrormsg(code);
  expect(message != nullptr, "grapherrormsg gave no message");
  bool isknown = false;
  for (int k : known) isknown = isknown || k == code;
  char unknown[40];
  std::snprintf(unknown, sizeof unknown, "Unknown graphics error %d", code);
  expect(isknown == (std::strcmp(message, unknown) != 0), "grapherrormsg's message is wrong");
  // Colour numbers in the window, the registers' EGA values on the classic screen.
  static constexpr signed char classic[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};
  const bool onclassic = inspect::opening().profile == bgi::Profile::classic;
  palettetype* defaults = getdefaultpalette();
  expect(defaults != nullptr && defaults->size == 16, "the default palette is not 16 colours");
  for (int n = 0; n < 16; ++n)
    expect(defaults->colors[n] == (onclassic ? classic[n] : n), "the default palette changed");
  defaults->colors[in.byte() % 16] = static_cast<signed char>(in.byte());  // a program's scribble
}

void mouse(Input& in) {
  const int kind = mouse_kind(in);
  int x = 0, y = 0;
  switch (in.byte() % 7) {
    case 0:
      (void)ismouseclick(kind);
      break;
    case 1:
      getmouseclick(kind, x, y);
      break;
    case 2:
      clearmouseclick(kind);
      break;
    case 3:
      registermousehandler(kind, handlers[in.byte() % 3]);
      break;
    case 4:
      (void)clickhit();
      (void)presshit();
      break;
    case 5:
      (void)mousex();
      (void)mousey();
      break;
    default:
      (void)clickx();
      (void)clicky();
      (void)pointerx();
  }
  if (closed()) expect(positions_now() == positions, "the mouse moved in a closed window");
}

// A key typed before each getch while the window is open: however the handlers that run
// meanwhile take keys, every getch has one.
void type_key(Input& in) {
  if (closed()) return;
  feed->push("window current");  // a `window N` line may have aimed the keys elsewhere
  feed->push("key #" + std::to_string(in.byte()));
}

// A getch or getche after a key typed for it; handlers that run inside it type more.
int awaited_key(Input& in, bool echo) {
  type_key(in);
  const bool open = !closed();
  keys_awaited += open;
  const int c = echo ? getche() : getch();
  keys_awaited -= open;
  return c;
}

void keys_and_waits(Input& in) {
  const int which = in.byte() % 6;
  switch (which) {
    case 0:
      if (closed())
        expect(kbhit() == 1, "kbhit at the end of standard input is not 1");
      else if (kbhit())
        (void)awaited_key(in, false);
      break;
    case 1:
    case 2: {
      const bool console = closed(), echo = which == 2;
      const int c = awaited_key(in, echo);
      if (console)
        expect(c == EOF, echo ? "getche at the end of standard input is not EOF"
                              : "getch at the end of standard input is not EOF");
      break;
    }
    case 3:
      // Once the program has closed the window delay sleeps: a few ms at the most.
      delay(closed() ? in.byte() % 3 : in.byte() % 40);
      break;
    case 4:
      delay(in.byte() < 240 ? 0 : in.any() < 0 ? -1 : INT_MIN);
      break;
    default:
      feed->take_events();
  }
  after_closing();
}

void console(Input& in) {
  switch (in.byte() % 5) {
    case 0:
      clrscr();
      break;
    case 1: {
      const int x = in.byte() % 100 - 2;
      gotoxy(x, in.byte() < 240 ? in.byte() % 60 - 2 : in.any());
      break;
    }
    case 2:
      textcolor(in.byte() < 200 ? in.byte() : in.any());
      break;
    case 3:
      sound(in.byte() < 200 ? in.byte() * 100 : in.any());
      break;
    default:
      nosound();
  }
}

// ---- conio.h's text, standard output and input, dos.h, several windows ----------------

// A line read on the classic screen's text layer (or standard input, at its end, where
// no window is open or another window is current): a few keys typed for it, now and
// then Ctrl+Z (the end of the input when it starts the line), then Enter.
template <class Read>
void awaited_line(Input& in, Read read) {
  const bool open = !closed();
  if (open) {
    feed->push("window current");
    for (int n = in.byte() % 6; n > 0; --n) feed->push("key #" + std::to_string(in.byte()));
    if (in.byte() >= 230) feed->push("key #26");  // the end, when it starts the line
    feed->push("key #13");
  }
  keys_awaited += open;
  lines_awaited += open;
  read();
  keys_awaited -= open;
  lines_awaited -= open;
  after_closing();
}

void text_output(Input& in) {
  const std::string text = in.text();
  switch (in.byte() % 8) {
    case 0:
      (void)cprintf("%s%d\r\n", text.c_str(), in.any());
      break;
    case 1:
      (void)cputs(text.c_str());
      break;
    case 2: {
      const int c = in.byte() < 240 ? in.byte() : in.any();
      expect(putch(c) == (c & 0xFF), "putch did not return its character");
      break;
    }
    case 3:
      std::printf("%s%c", text.c_str(), in.byte() & 1 ? '\n' : '\r');
      break;
    case 4:
      std::puts(text.c_str());
      break;
    case 5:
      std::putchar(in.byte());
      break;
    case 6:
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fputs(text.c_str(), stdout);
      break;
    default:
      std::fflush(stdout);
  }
}

void text_window(Input& in) {
  const auto edge = [&] { return in.byte() < 230 ? in.byte() % 90 - 2 : in.any(); };
  switch (in.byte() % 10) {
    case 0: {
      const int l = edge(), t = edge(), r = edge(), b = edge();
      window(l, t, r, b);
      break;
    }
    case 1:
      textattr(in.byte() < 230 ? in.byte() : in.any());
      break;
    case 2:
      textbackground(in.byte() < 230 ? in.byte() : in.any());
      break;
    case 3:
      highvideo();
      break;
    case 4:
      lowvideo();
      break;
    case 5:
      normvideo();
      break;
    case 6:
      clreol();
      break;
    case 7:
      delline();
      break;
    case 8:
      insline();
      break;
    default:
      _setcursortype(in.byte() < 230 ? in.byte() % 4 : in.any());
  }
  (void)wherex();
  (void)wherey();
}

void text_input(Input& in) {
  switch (in.byte() % 5) {
    case 0: {
      char line[260] = {};
      line[0] = static_cast<char>(in.byte());
      awaited_line(in, [&] {
        const char* got = cgets(line);
        expect(got == line + 2, "cgets did not return its buffer's text");
        const int most = static_cast<unsigned char>(line[0]);
        const int count = static_cast<unsigned char>(line[1]);
        expect(count <= most && line[2 + count] == '\0', "cgets's count is not its text's");
      });
      break;
    }
    case 1: {
      int n = 0;
      char word[256] = {};
      awaited_line(in, [&] { (void)cscanf("%d %255s", &n, word); });
      break;
    }
    case 2: {
      int n = 0;
      awaited_line(in, [&] { (void)std::scanf("%d", &n); });
      break;
    }
    case 3:
      awaited_line(in, [&] { (void)std::getchar(); });
      break;
    default: {
      char line[64];
      awaited_line(in, [&] { (void)std::fgets(line, sizeof line, stdin); });
    }
  }
  // What a read left at the end of standard input stays there for the next one.
  if (closed() || inspect::opening().profile != bgi::Profile::classic) std::clearerr(stdin);
}

// A register's value: mostly a small one (a service, a button, a position), sometimes
// any 16 bits.
unsigned short word(Input& in) {
  return static_cast<unsigned short>(in.byte() < 200 ? in.byte() % 16 : in.u16());
}

void interrupts(Input& in) {
  REGS regs{}, out{};
  regs.x.ax = word(in);
  regs.x.bx = word(in);
  regs.x.cx = in.byte() < 200 ? static_cast<unsigned short>(in.any()) : in.u16();
  regs.x.dx = in.byte() < 200 ? static_cast<unsigned short>(in.any()) : in.u16();
  regs.x.si = in.u16();
  regs.x.di = in.u16();
  const std::uint8_t b = in.byte();
  const int intno = b < 110 ? 0x33 : b < 220 ? 0x16 : b < 240 ? in.byte() : in.any();
  if (intno == 0x16)
    regs.h.ah = static_cast<unsigned char>(in.byte() < 200 ? in.byte() % 3 + (in.byte() & 1) * 0x10
                                                           : in.byte());
  REGS* into = in.byte() & 1 ? &regs : &out;  // out may be in
  // Reading a key waits for one: it is typed first.
  const bool reads = intno == 0x16 && (regs.h.ah == 0 || regs.h.ah == 0x10);
  if (reads) type_key(in);
  const bool open = !closed();
  keys_awaited += reads && open;
  int ax;
  if (in.byte() & 1) {
    SREGS segs{};
    segs.es = segs.cs = segs.ss = segs.ds = static_cast<unsigned short>(in.u16());
    ax = int86x(intno, &regs, into, &segs);
  } else {
    ax = int86(intno, &regs, into);
  }
  keys_awaited -= reads && open;
  expect(ax == into->x.ax, "int86 did not return out's ax");
  after_closing();
}

void bios_key(Input& in) {
  const std::uint8_t b = in.byte();
  const int cmd = b < 200 ? b % 3 + (b & 16) : b < 240 ? b : in.any();
  const bool reads = cmd == 0 || cmd == 0x10;
  if (reads) type_key(in);
  const bool open = !closed();
  keys_awaited += reads && open;
  const int key = bioskey(cmd);
  keys_awaited -= reads && open;
  if (cmd == 2 || cmd == 0x12) expect(key >= 0 && key <= 15, "bioskey's shift state is no state");
  after_closing();
}

void numbers_and_keys(Input& in) {
  switch (in.byte() % 4) {
    case 0:
      randomize();
      break;
    case 1: {
      const int num = in.byte() < 200 ? in.byte() - 10 : in.any();
      const int r = random(num);
      expect(num <= 1 ? r == 0 : r >= 0 && r < num, "random(num) is not 0 to num - 1");
      break;
    }
    case 2: {
      const int code = in.byte() < 230 ? in.byte() : in.any();
      const short state = GetAsyncKeyState(code);
      expect((state & ~static_cast<short>(0x8001)) == 0, "GetAsyncKeyState has other bits");
      break;
    }
    default:
      expect(getmaxwidth() > 0 && getmaxheight() > 0, "the screen has no size");
  }
}

void windows(Input& in) {
  const std::uint8_t b = in.byte();
  const int which = b < 200 ? b % (lastnumber + 3) - 1 : in.any();
  if (in.byte() < 64) {
    // The script's lines aimed at another window, or at the current one again.
    feed->push(which < 0 ? "window current" : "window " + std::to_string(which));
    return;
  }
  const int current = getcurrentwindow();
  const bool wasclosed = closed();
  (void)graphresult();
  const int ran = handlers_ran;
  setcurrentwindow(which);
  const int result = graphresult();
  if (handlers_ran != ran) return;
  if (inspect::windowopen(which)) {
    expect(result == grOk && getcurrentwindow() == which && !closed(),
           "setcurrentwindow of an open window did not make it current");
  } else {
    expect(result == grInvalidDeviceNum, "setcurrentwindow of no open window was not refused");
    expect(getcurrentwindow() == current && closed() == wasclosed,
           "setcurrentwindow's refusal changed the current window");
  }
  after_closing();
}

void text_and_dos(Input& in) {
  switch (in.byte() % 8) {
    case 0:
    case 1:
      text_output(in);
      break;
    case 2:
      text_window(in);
      break;
    case 3:
      text_input(in);
      break;
    case 4:
      interrupts(in);
      break;
    case 5:
      bios_key(in);
      break;
    case 6:
      numbers_and_keys(in);
      break;
    default:
      windows(in);
  }
}

void window_event(Input& in) {
  const int w = getmaxx() + 1, h = getmaxy() + 1;
  const int x = in.byte() * 2 % (w > 0 ? w + 8 : 8), y = in.byte() * 2 % (h > 0 ? h + 8 : 8);
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  static const char* const buttons[] = {"", " right", " middle"};
  const char* button = buttons[in.byte() % 3];
  switch (in.byte() % 10) {
    case 0:
      feed->push("move " + at);
      break;
    case 1:
      feed->push("press " + at + button);
      break;
    case 2:
      feed->push("release " + at + button);
      break;
    case 3:
      feed->push("click " + at + button);
      break;
    case 4:
      feed->push("dblclick " + at + button);
      break;
    case 5:
      feed->push("key #" + std::to_string(in.byte()));
      break;
    case 6:
      feed->push(in.byte() & 1 ? "key Left" : "key F1");
      break;
    case 7: {
      const int w = 1 + in.byte() * 2, h = 1 + in.byte() * 2;
      feed->push("resize " + std::to_string(w) + " " + std::to_string(h));
      break;
    }
    case 8:
      feed->push(in.byte() & 1 ? "minimize" : "restore");
      break;
    default:
      feed->push(in.byte() & 1 ? "expose" : "wait " + std::to_string(in.byte()));
  }
}

void figures(Input& in) {
  const int a = in.any(), b = in.any(), c = in.any(), d = in.any();
  switch (in.byte() % 8) {
    case 0:
      putpixel(a, b, in.colour());
      break;
    case 1:
      line(a, b, c, d);
      break;
    case 2:
      bar(a, b, c, d);
      break;
    case 3:
      outtextxy(a, b, in.text().c_str());
      break;
    case 4:
      cleardevice();
      break;
    case 5:
      setactivepage(in.small(4));
      setvisualpage(in.small(4));
      break;
    case 6:
      (void)swapbuffers();
      break;
    default:
      setcolor(in.colour());
      graphdefaults();
  }
}

// One operation.
void call(Input& in) {
  ++operations;
  const int which = in.byte() % 16;
  static const bool show = std::getenv("FUZZ_SHOW") != nullptr;
  if (show) std::fprintf(stderr, "call %d%s\n", which, closed() ? " (closed)" : "");
  switch (which) {
    case 0:
    case 1:
      open_window(in);
      break;
    case 2:
      open_graph(in);
      break;
    case 3:
    case 4:
      close_graph(in);
      break;
    case 5: {
      const bool wasopen = !closed();
      const Seen before = seen();
      restorecrtmode();
      after_closing();
      expect(closed(), "restorecrtmode left the window open");
      if (wasopen && (in.byte() & 1)) {
        const int ran = handlers_ran;
        setgraphmode(getgraphmode());
        if (handlers_ran != ran) break;
        const Seen after = seen();
        expect(!closed() && after.maxx == before.maxx && after.maxy == before.maxy,
               "setgraphmode after restorecrtmode did not bring the window back");
      }
      break;
    }
    case 6:
      set_graph_mode(in);
      break;
    case 7:
      queries(in);
      break;
    case 8:
    case 9:
      mouse(in);
      break;
    case 10:
    case 11:
      keys_and_waits(in);
      break;
    case 12:
      console(in);
      break;
    case 13:
      figures(in);
      break;
    case 15:
      text_and_dos(in);
      break;
    default:
      window_event(in);
  }
  drain_terminal();
}

void check_window_shows_page() {
  if (closed()) return;
  if (const auto at = fuzz::window_differs_from_page()) {
    std::fprintf(stderr, "window_life: the window differs from its page at (%d, %d)\n", at->first,
                 at->second);
    fault("the window does not show its page");
  }
}

// Back to a fresh window, with nothing left over from the input before.
void reset(Input& in) {
  for (int kind : mouse_kinds) registermousehandler(kind, nullptr);
  nosound();
  feed->clear();
  feed->push("window current");
  closegraph();
  const int w = 1 + in.byte() % 160 * 2, h = 1 + in.byte() % 120 * 2;
  lastnumber = initwindow(w, h, "fuzz", 0, 0, in.byte() & 1, false);
  for (int kind : mouse_kinds) clearmouseclick(kind);
  while (kbhit()) (void)getch();
  (void)graphresult();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::set_budget("window_life", 5, 32);
  fuzz::use_headless_backend("320x240");
  // Standard input at its end; standard output a terminal that nobody types into.
  const int nothing = ::open("/dev/null", O_RDONLY);
  if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
  terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
    std::perror("window_life: a pseudo-terminal");
    std::exit(1);
  }
  const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  if (screen < 0 || ::dup2(screen, STDOUT_FILENO) < 0) {
    std::perror("window_life: the pseudo-terminal's screen");
    std::exit(1);
  }
  ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
  feed = &fuzz::Feed::provide();
  lastnumber = initwindow(320, 240, "fuzz", 0, 0, false, false);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  outtextxy(0, 0, "Warm");  // the first use of the font finds its face
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::BudgetedInput budget;
  Input in(data, size);
  input = &in;
  operations = 0;
  reset(in);
  while (in.more() && operations < max_operations) {
    // Events queued while the window was closed reach the next window that opens, and
    // the call that first handles messages may read them before the library has
    // handled them all (a resize whose paint is still to come): taken before comparing.
    call(in);
    if (!closed() && feed->untaken()) feed->take_events();
    check_window_shows_page();
  }
  if (!closed()) feed->take_events();
  drain_terminal();
  return 0;
}
