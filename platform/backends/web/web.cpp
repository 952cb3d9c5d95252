// The web backend: the program in a web page. The window surface is the backend's own
// buffer, shown in the page's <canvas> by its presented areas (ImageData put into the
// canvas's 2D context); the canvas's keyboard, mouse and focus events, queued by the
// page's script as they come, are handed up as the SDL backend hands up the desktop's;
// the clock is the page's (performance.now); and waits hand the browser control while
// they sleep (Asyncify: the program's stack is saved and the page runs on), waking
// early when an event comes. A program that polls without ever waiting still gives the
// page its turn: poll and idle yield once 16 ms have passed since the last time.
//
// The page (web/page.html) provides the canvas (Module.canvas, else the element with
// id "canvas") of the first window; each other window open at once gets a canvas of
// its own after it. Module.bgiClose() is the close box of the window with the keyboard
// (Module.bgiClose(n), of window n). Tones play through Web Audio. A
// maximised window follows the page's viewport; a canvas whose pixels the browser
// dropped (a lost context, restored) is an exposure.
//
// A page that sets Module.bgiScript (a script in the headless backend's language)
// runs its program on that script's virtual clock instead (common/script_run.h): the
// page's own input and clock are then ignored, and `snap NAME` keeps the canvas's pixels
// in Module.bgiSnaps[NAME].
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "memory_window.h"
#include "script_run.h"
#include "web_keys.h"

namespace plat::backend {
namespace {

// How long a program may run without giving the page its turn.
constexpr std::int64_t yield_every_us = 16000;

// The kinds of the page's queued events (as the script below numbers them).
enum PageEvent : int {
  page_none = 0,
  page_key_down = 1,
  page_key_up = 2,
  page_move = 3,
  page_button_down = 4,
  page_button_up = 5,
  page_focus_in = 6,
  page_focus_out = 7,
  page_close_box = 8,
  page_viewport_changed = 9,
  page_canvas_restored = 10,
};

// Modifier bits of a key event.
constexpr int mod_ctrl = 1, mod_alt = 2;

// ---- the page's side ----------------------------------------------------------------
// clang-format off

// Sets up the queue and the page's listeners (once), and a canvas for window `number`:
// the page's own canvas when no window has it, else a new one placed after the last
// window's. Each canvas's keyboard, mouse and focus events are queued with its window's
// number. Sizes and shows the canvas, names the tab and gives the canvas the keyboard.
EM_JS(void, page_open, (int number, const char* title, int width, int height), {
  var bgi = Module.bgi;
  if (!bgi) {
    bgi = Module.bgi = {queue : [], wake : null, held : 0, heldwin : -1, image : null,
                        audio : null, wins : {}, focused : number, last : null};
    var first = Module.canvas || document.getElementById("canvas");
    Module.canvas = first;
    bgi.first = first;
    bgi.push = function(e) {
      bgi.queue.push(e);
      if (bgi.wake) {
        var w = bgi.wake;
        bgi.wake = null;
        w();
      }
    };
    bgi.where = function(e, canvas) {
      var r = canvas.getBoundingClientRect();
      var sx = r.width > 0 ? canvas.width / r.width : 1;
      var sy = r.height > 0 ? canvas.height / r.height : 1;
      return [ Math.floor((e.clientX - r.left) * sx), Math.floor((e.clientY - r.top) * sy) ];
    };
    var mods = function(e) { return (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0); };
    // Keys the browser keeps: reload (F5), full screen (F11), its tools (F12), and
    // whatever goes with the Meta key.
    var browsers = function(e) {
      return e.metaKey || e.key === "F5" || e.key === "F11" || e.key === "F12";
    };
    var button = function(b) { return b === 0 ? 0 : b === 2 ? 1 : b === 1 ? 2 : -1; };
    // The listeners of a window's canvas, which find its window by the canvas.
    bgi.listen = function(canvas) {
      var win = function() { return canvas.bgiWindow; };
      if (canvas.tabIndex < 0) canvas.tabIndex = 0;
      canvas.addEventListener(
          "keydown", function(e) {
            if (bgi.audio && bgi.audio.context.state === "suspended") bgi.audio.context.resume();
            if (browsers(e)) return;
            e.preventDefault();
            bgi.push([ 1, mods(e), 0, 0, e.key, win() ]);
          });
      canvas.addEventListener(
          "keyup", function(e) {
            if (browsers(e)) return;
            e.preventDefault();
            bgi.push([ 2, mods(e), 0, 0, e.key, win() ]);
          });
      canvas.addEventListener(
          "mousedown", function(e) {
            if (bgi.audio && bgi.audio.context.state === "suspended") bgi.audio.context.resume();
            var b = button(e.button);
            if (b < 0) return;
            canvas.focus();
            e.preventDefault();
            bgi.held |= 1 << b;
            bgi.heldwin = win();
            var p = bgi.where(e, canvas);
            bgi.push([ 4, p[0], p[1], b, "", win() ]);
          });
      canvas.addEventListener(
          "contextmenu", function(e) { e.preventDefault(); });
      canvas.addEventListener(
          "focus", function() {
            bgi.focused = win();
            bgi.push([ 6, 0, 0, 0, "", win() ]);
          });
      canvas.addEventListener(
          "blur", function() { bgi.push([ 7, 0, 0, 0, "", win() ]); });
      canvas.addEventListener(
          "contextrestored", function() { bgi.push([ 10, 0, 0, 0, "", win() ]); });
    };
    // Moves over a window's canvas, and anywhere while a button pressed on one is held
    // (for that window); a release anywhere of a button pressed on one.
    window.addEventListener(
        "mousemove", function(e) {
          var n = e.target && e.target.bgiWindow !== undefined && bgi.wins[e.target.bgiWindow]
                      ? e.target.bgiWindow : -1;
          if (bgi.held && bgi.wins[bgi.heldwin]) n = bgi.heldwin;
          if (n < 0) return;
          var p = bgi.where(e, bgi.wins[n].canvas);
          bgi.push([ 3, p[0], p[1], 0, "", n ]);
        });
    window.addEventListener(
        "mouseup", function(e) {
          var b = button(e.button);
          if (b < 0 || !(bgi.held & (1 << b))) return;
          bgi.held &= ~(1 << b);
          var w = bgi.wins[bgi.heldwin];
          if (!w) return;
          var p = bgi.where(e, w.canvas);
          bgi.push([ 5, p[0], p[1], b, "", bgi.heldwin ]);
        });
    // The page's close box: the window with the keyboard (or the one given).
    Module.bgiClose = function(n) {
      bgi.push([ 8, 0, 0, 0, "", n === undefined ? bgi.focused : n ]);
    };
    window.addEventListener(
        "resize", function() { bgi.push([ 9, 0, 0, 0, "", -1 ]); });
    bgi.presents = 0;
    bgi.frames = 0;
    bgi.framed = false;
  }
  var c = null;
  var firstfree = true;
  for (var k in bgi.wins)
    if (bgi.wins[k].canvas === bgi.first) firstfree = false;
  if (firstfree) {
    c = bgi.first;
  } else {
    c = document.createElement("canvas");
    c.className = bgi.first.className;
    var after = bgi.last && bgi.last.parentNode ? bgi.last : bgi.first;
    after.parentNode.insertBefore(c, after.nextSibling);
  }
  if (!c.bgiListening) {
    bgi.listen(c);
    c.bgiListening = true;
  }
  c.bgiWindow = number;
  bgi.last = c;
  var w = {canvas : c, context : c.getContext("2d", {alpha : false}), image : null, pixels : null};
  bgi.wins[number] = w;
  c.width = width;
  c.height = height;
  c.style.display = "";
  w.image = w.context.createImageData(width, height);
  w.pixels = new Uint32Array(w.image.data.buffer);
  w.pixels.fill(0xFF000000);
  w.context.putImageData(w.image, 0, 0);
  document.title = UTF8ToString(title);
  bgi.focused = number;
  if (Module.bgiOpened) Module.bgiOpened(width, height);
  c.focus();
});

// Window `number`'s canvas goes: the page's own is hidden, another is taken away.
EM_JS(void, page_close, (int number), {
  var bgi = Module.bgi;
  if (!bgi || !bgi.wins[number]) return;
  var c = bgi.wins[number].canvas;
  delete bgi.wins[number];
  c.bgiWindow = undefined;
  if (c === bgi.first) {
    c.style.display = "none";
  } else if (c.parentNode) {
    c.parentNode.removeChild(c);
  }
  if (bgi.last === c) bgi.last = null;
  var left = Object.keys(bgi.wins).map(Number);
  // The keyboard goes to the window opened last of those left.
  if (bgi.focused === number && left.length > 0) bgi.focused = Math.max.apply(null, left);
  if (left.length === 0 && Module.bgiClosed) Module.bgiClosed();
});

// Window `number`'s canvas becomes width by height (which clears it), or is hidden at 0
// by 0; false when the page has no memory for the canvas's image.
EM_JS(bool, page_resize, (int number, int width, int height), {
  var bgi = Module.bgi;
  if (!bgi || !bgi.wins[number]) return true;
  var w = bgi.wins[number];
  w.image = null;
  w.pixels = null;
  if (width <= 0 || height <= 0) {
    w.canvas.style.display = "none";
    return true;
  }
  w.canvas.style.display = "";
  w.canvas.width = width;
  w.canvas.height = height;
  try {
    w.image = w.context.createImageData(width, height);
  } catch (e) {
    return false;
  }
  w.pixels = new Uint32Array(w.image.data.buffer);
  w.pixels.fill(0xFF000000);
  return true;
});

// Tells the page that the program ends for want of memory (Module.bgiOutOfMemory).
EM_JS(void, page_out_of_memory, (), { Module.bgiOutOfMemory = true; });

// Counts what the program shows: Module.bgi.presents, every present, and
// Module.bgi.frames, the pictures the page got (the presents between two of the page's
// turns make one frame, as the browser shows the canvas only when the page runs); keeps
// the page's time of the first present (Module.bgi.firstPresent, from the page's start);
// and tells Module.bgiPresented(time) when the page has set it.
EM_JS(void, page_presented, (), {
  var bgi = Module.bgi;
  if (!bgi) return;
  if (!bgi.presents) bgi.firstPresent = performance.now();
  ++bgi.presents;
  if (!bgi.framed) {
    bgi.framed = true;
    ++bgi.frames;
  }
  if (Module.bgiPresented) Module.bgiPresented(performance.now());
});

// Copies columns left..right-1 of rows top..bottom-1 (0x00RRGGBB, `stride` pixels a
// row) into the canvas's image (RGBA bytes, opaque) and puts that part of it.
EM_JS(void, page_present,
      (int number, const std::uint32_t* pixels, int stride, int left, int top, int right,
       int bottom), {
        var bgi = Module.bgi;
        var w = bgi ? bgi.wins[number] : null;
        if (!w || !w.pixels) return;
        var out = w.pixels, width = w.image.width, heap = HEAPU32, base = pixels >> 2;
        for (var y = top; y < bottom; ++y) {
          var from = base + y * stride, to = y * width;
          for (var x = left; x < right; ++x) {
            var v = heap[from + x];
            out[to + x] = 0xFF000000 | (v & 0xFF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
          }
        }
        w.context.putImageData(w.image, 0, 0, left, top, right - left, bottom - top);
      });

// The oldest queued event: its kind (page_none when the queue is empty), its numbers
// (the last its window's, -1 for the page's own), and its key value (UTF-8, at most
// `size` bytes with the terminator).
EM_JS(int, page_next_event, (int* numbers, char* key, int size), {
  var bgi = Module.bgi;
  if (!bgi || bgi.queue.length === 0) return 0;
  var e = bgi.queue.shift();
  HEAP32[numbers >> 2] = e[1];
  HEAP32[(numbers >> 2) + 1] = e[2];
  HEAP32[(numbers >> 2) + 2] = e[3];
  HEAP32[(numbers >> 2) + 3] = e[5];
  stringToUTF8(e[4], key, size);
  return e[0];
});

// Sleeps `ms` milliseconds (below 0: until an event comes; 0: only lets the page run
// what is due), ending early when an event is queued. A zero sleep goes through a
// message, which browsers do not hold back as they hold back short timeouts.
EM_ASYNC_JS(void, page_sleep, (double ms), {
  var bgi = Module.bgi;
  if (bgi) bgi.framed = false;
  await new Promise(function(resolve) {
    var timer = null;
    var done = function() {
      if (timer !== null) clearTimeout(timer);
      if (bgi) bgi.wake = null;
      resolve();
    };
    if (ms === 0) {
      var channel = new MessageChannel();
      channel.port1.onmessage = done;
      channel.port2.postMessage(0);
      return;
    }
    if (bgi) {
      if (bgi.queue.length > 0) {
        resolve();
        return;
      }
      bgi.wake = done;
    }
    if (ms > 0) timer = setTimeout(done, ms);
  });
});

// A square wave of `hz` hertz, or silence at 0, through Web Audio (started at the
// first tone; a page may only sound after the user's first key or click, when the
// backend resumes it).
EM_JS(void, page_tone, (int hz), {
  var bgi = Module.bgi;
  if (!bgi) return;
  if (!bgi.audio) {
    if (hz <= 0) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var context = new Context();
    var oscillator = context.createOscillator();
    var gain = context.createGain();
    oscillator.type = "square";
    gain.gain.value = 0;
    oscillator.connect(gain);
    gain.connect(context.destination);
    oscillator.start();
    bgi.audio = {context : context, oscillator : oscillator, gain : gain};
  }
  var a = bgi.audio;
  if (hz > 0) a.oscillator.frequency.setValueAtTime(hz, a.context.currentTime);
  a.gain.gain.setValueAtTime(hz > 0 ? 0.244 : 0, a.context.currentTime);
});

// Keeps the pixels of window `number`'s canvas (or, for `surface`, a surface of
// 0x00RRGGBB pixels) in Module.bgiSnaps[name] as {width, height, data} (RGBA bytes).
EM_JS(void, page_snap, (int number, const char* name, const std::uint32_t* surface, int width,
                        int height, int stride), {
  var bgi = Module.bgi;
  var snaps = Module.bgiSnaps || (Module.bgiSnaps = {});
  var data;
  if (surface) {
    data = new Uint8ClampedArray(width * height * 4);
    var out = new Uint32Array(data.buffer), heap = HEAPU32, base = surface >> 2;
    for (var y = 0; y < height; ++y)
      for (var x = 0; x < width; ++x) {
        var v = heap[base + y * stride + x];
        out[y * width + x] = 0xFF000000 | (v & 0xFF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
      }
  } else {
    var w = bgi.wins[number];
    width = w.canvas.width;
    height = w.canvas.height;
    data = w.context.getImageData(0, 0, width, height).data;
  }
  snaps[UTF8ToString(name)] = {width : width, height : height, data : data};
});

EM_JS(void, page_reply, (const char* line), {
  (Module.bgiReplies || (Module.bgiReplies = [])).push(UTF8ToString(line));
});

// The length in bytes of the page's script (Module.bgiScript, UTF-8), or -1 for none.
EM_JS(int, page_script_length, (), {
  return typeof Module.bgiScript === "string" ? lengthBytesUTF8(Module.bgiScript) : -1;
});

EM_JS(void, page_script_copy, (char* into, int size), {
  stringToUTF8(Module.bgiScript, into, size);
});

EM_JS(void, page_viewport, (int* width, int* height), {
  HEAP32[width >> 2] = window.innerWidth | 0;
  HEAP32[height >> 2] = window.innerHeight | 0;
});

// clang-format on

// ---- the backend ----------------------------------------------------------------------

class WebBackend final : public Backend, private script::Host, private MemoryWindow::Owner {
 public:
  WebBackend() : start_ms_(emscripten_get_now()) {
    // Built without exceptions, an allocation that fails cannot fail the one call that
    // made it: the program ends as the window system does when its memory runs out,
    // and the page says why.
    std::set_new_handler(ran_out_of_memory);
    const int length = page_script_length();
    if (length >= 0) {
      std::string text(static_cast<std::size_t>(length) + 1, '\0');
      page_script_copy(text.data(), length + 1);
      text.resize(static_cast<std::size_t>(length));
      script_.emplace(script::Reader(script::text_source(std::move(text)), "(the page's script)"),
                      "the page's script", static_cast<script::Host&>(*this), windows_);
    }
  }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  [[noreturn]] static void ran_out_of_memory() {
    page_out_of_memory();
    out_of_memory("the page's memory is used up");
  }

  // The page's viewport: the screen a page's program can have.
  void screen_size(int& width, int& height) override { page_viewport(&width, &height); }

  // Each window is a canvas of its own: the page's for the first, the others after it.
  bool open_window(int window, const char* title, int left, int top, int width, int height,
                   bool maximised, int& client_width, int& client_height) override {
    (void)left;
    (void)top;
    if (maximised) maximised_size(width, height);
    client_width = std::clamp(width, 1, largest_side);
    client_height = std::clamp(height, 1, largest_side);
    if (windows_.open(window, client_width, client_height) == nullptr) return false;
    std::erase(maximised_, window);
    if (maximised) maximised_.push_back(window);
    page_open(window, title, client_width, client_height);
    return true;
  }

  void close_window(int window) override {
    if (windows_.find(window) == nullptr) return;
    page_close(window);
    windows_.close(window);
    std::erase(maximised_, window);
  }

  Surface surface(int window) override {
    const MemoryWindow* w = windows_.find(window);
    return w != nullptr ? w->surface() : Surface{};
  }

  void present(int window, std::span<const Area> areas) override {
    const Surface s = surface(window);
    if (!s.pixels) return;
    bool shown = false;
    for (const Area& a : areas) {
      const int l = std::max(a.left, 0), t = std::max(a.top, 0);
      const int r = std::min(a.right, s.width), b = std::min(a.bottom, s.height);
      if (r > l && b > t) {
        page_present(window, s.pixels, s.stride, l, t, r, b);
        shown = true;
      }
    }
    if (shown) page_presented();
  }

  void repainted_from(int window, const Surface& source) override {
    if (MemoryWindow* w = windows_.find(window)) w->repainted_from(source);
  }

  void activate(int window) override { windows_.activate(window); }

  std::int64_t now_us() override {
    if (script_) return script_->now_us();
    return static_cast<std::int64_t>((emscripten_get_now() - start_ms_) * 1000.0);
  }

  void poll() override {
    yield_when_due();
    if (script_) {
      discard_page_events();
      script_->poll();
      return;
    }
    drain();
  }

  // Sleeps in the page's timers, which end early when an event comes; a timer that
  // fires before the deadline (they round to milliseconds) sleeps again.
  void wait(std::int64_t deadline_us) override {
    if (script_) {
      yield_when_due();
      discard_page_events();
      script_->wait(deadline_us);
      return;
    }
    for (;;) {
      if (drain()) return;
      const std::int64_t now = now_us();
      if (now >= deadline_us) return;
      const double ms = deadline_us == no_deadline
                            ? -1.0
                            : std::ceil(static_cast<double>(deadline_us - now) / 1000.0);
      page_sleep(ms);
      last_yield_ms_ = emscripten_get_now();
    }
  }

  void idle() override {
    yield_when_due();
    if (script_) script_->idle();
  }

  void tone(int hz) override { page_tone(hz > 0 ? hz : 0); }
  void silence() override { page_tone(0); }

 private:
  // Gives the page its turn when the program has run for long enough without (by the
  // page's clock, also in a scripted run, so that the page stays alive meanwhile).
  void yield_when_due() {
    if ((emscripten_get_now() - last_yield_ms_) * 1000.0 < yield_every_us) return;
    page_sleep(0);
    last_yield_ms_ = emscripten_get_now();
  }

  // A scripted run's input is the script's alone.
  void discard_page_events() {
    int numbers[4];
    char key[64];
    while (page_next_event(numbers, key, sizeof key) != page_none) {
    }
  }

  void emit(const Event& event) {
    if (sink_) sink_->backend_event(event);
  }

  // The size a maximised window has: the viewport less the frame.
  void maximised_size(int& width, int& height) {
    int w = 0, h = 0;
    screen_size(w, h);
    width = w - frame_width;
    height = h - frame_height;
  }

  // ---- the window held in memory: a new size, or blacked (an exposure) ----
  // The canvas follows the surface (0 by 0 hides it), and shows it whole again.
  void window_surface_changed(int window, const Surface& s, bool new_size) override {
    if (new_size && !page_resize(window, s.width, s.height)) {
      page_out_of_memory();
      out_of_memory("web backend: a %d by %d canvas", s.width, s.height);
    }
    if (s.pixels) page_present(window, s.pixels, s.stride, 0, 0, s.width, s.height);
  }
  void window_event(const Event& event) override { emit(event); }
  [[noreturn]] void window_out_of_memory(int, int) override { ran_out_of_memory(); }

  // ---- a scripted run's requests ----
  void script_event(const Event& event) override {
    if (windows_.find(event.window) != nullptr && sink_) sink_->backend_event(event);
  }
  bool script_snap(int window, const std::string& name, bool page) override {
    MemoryWindow* w = windows_.find(window);
    if (w == nullptr) return false;
    if (page) {
      const Surface& p = w->page();
      if (!p.pixels) return false;
      page_snap(window, name.c_str(), p.pixels, p.width, p.height, p.stride);
      return true;
    }
    if (!w->visible()) return false;
    page_snap(window, name.c_str(), nullptr, 0, 0, 0);
    return true;
  }
  void script_reply(const std::string& line) override { page_reply(line.c_str()); }

  // Hands up everything the page has queued; true when anything reached the sink.
  bool drain() {
    bool handed = false;
    for (;;) {
      int numbers[4] = {0, 0, 0, 0};
      char key[64];
      const int kind = page_next_event(numbers, key, sizeof key);
      if (kind == page_none) return handed;
      handed = handle(kind, numbers, key) || handed;
    }
  }

  // An event of window numbers[3]'s canvas (or of the page, -1: the viewport).
  bool handle(int kind, const int* numbers, std::string_view key) {
    if (kind == page_viewport_changed) {
      // A maximised window follows the viewport; other windows keep their size.
      bool handed = false;
      for (const int number : maximised_) {
        MemoryWindow* window = windows_.find(number);
        if (window == nullptr || !window->visible()) continue;
        const Surface shown = window->surface();
        int width = 0, height = 0;
        maximised_size(width, height);
        width = std::clamp(width, 1, largest_side);
        height = std::clamp(height, 1, largest_side);
        if (width == shown.width && height == shown.height) continue;
        handed = window->resize(width, height) || handed;
      }
      return handed;
    }
    MemoryWindow* window = windows_.find(numbers[3]);
    const bool open = window != nullptr;
    Event e;
    e.window = numbers[3];
    switch (kind) {
      case page_key_down: {
        if (!open) return false;
        const bool ctrl = (numbers[0] & mod_ctrl) != 0, alt = (numbers[0] & mod_alt) != 0;
        e.kind = Event::Kind::key_down;
        e.key = web_key(key);
        e.character = web_key_character(key, ctrl);
        emit(e);
        // The key's text follows as a key down of its own, as typed text does.
        const int typed = web_text_character(key, ctrl, alt);
        if (typed >= 0) {
          Event text;
          text.window = e.window;
          text.kind = Event::Kind::key_down;
          text.character = typed;
          emit(text);
        }
        return true;
      }
      case page_key_up:
        if (!open) return false;
        e.kind = Event::Kind::key_up;
        e.key = web_key(key);
        break;
      case page_move:
        e.kind = Event::Kind::pointer_move;
        e.x = numbers[0];
        e.y = numbers[1];
        break;
      case page_button_down:
      case page_button_up:
        e.kind = kind == page_button_down ? Event::Kind::button_down : Event::Kind::button_up;
        e.x = numbers[0];
        e.y = numbers[1];
        e.button = static_cast<Button>(numbers[2]);
        break;
      case page_focus_in:
        e.kind = Event::Kind::focus_in;
        break;
      case page_focus_out:
        e.kind = Event::Kind::focus_out;
        break;
      case page_close_box:
        e.kind = Event::Kind::close_box;
        break;
      case page_canvas_restored: {
        // The browser dropped the canvas's pixels: the whole client needs repainting.
        if (!open || !window->visible()) return false;
        const Surface shown = window->surface();
        if (shown.pixels)
          page_present(e.window, shown.pixels, shown.stride, 0, 0, shown.width, shown.height);
        e.kind = Event::Kind::exposed;
        break;
      }
      default:
        return false;
    }
    if (!open) return false;
    emit(e);
    return true;
  }

  EventSink* sink_ = nullptr;
  double start_ms_;
  double last_yield_ms_ = 0;
  std::vector<int> maximised_;  // the windows that follow the viewport
  MemoryWindows windows_{static_cast<MemoryWindow::Owner&>(*this)};
  std::optional<script::Run> script_;  // made once the backend is: it drives the window
};

}  // namespace

std::unique_ptr<Backend> make_web() { return std::make_unique<WebBackend>(); }

}  // namespace plat::backend

// The end of a program whose main returned after it had waited: the runtime sees that
// return only as the end of the page's asynchronous call of main, so the page calls
// this, which ends the program as a return from main does (exit handlers, the C
// streams flushed, the runtime's exit).
extern "C" EMSCRIPTEN_KEEPALIVE void bgi_web_exit(int status) { std::exit(status); }
