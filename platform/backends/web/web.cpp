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
// id "canvas"); Module.bgiClose() is its close box. Tones play through Web Audio.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "backend.h"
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
};

// Modifier bits of a key event.
constexpr int mod_ctrl = 1, mod_alt = 2;

// ---- the page's side ----------------------------------------------------------------
// clang-format off

// Sets up the queue and the canvas's listeners (once), sizes and shows the canvas,
// names the tab and gives the canvas the keyboard.
EM_JS(void, page_open, (const char* title, int width, int height), {
  var bgi = Module.bgi;
  if (!bgi) {
    bgi = Module.bgi = {queue : [], wake : null, held : 0, image : null, audio : null};
    var canvas = Module.canvas || document.getElementById("canvas");
    Module.canvas = canvas;
    bgi.canvas = canvas;
    bgi.context = canvas.getContext("2d", {alpha : false});
    bgi.push = function(e) {
      bgi.queue.push(e);
      if (bgi.wake) {
        var w = bgi.wake;
        bgi.wake = null;
        w();
      }
    };
    var where = function(e) {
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
    if (canvas.tabIndex < 0) canvas.tabIndex = 0;
    canvas.addEventListener(
        "keydown", function(e) {
          if (bgi.audio && bgi.audio.context.state === "suspended") bgi.audio.context.resume();
          if (browsers(e)) return;
          e.preventDefault();
          bgi.push([ 1, mods(e), 0, 0, e.key ]);
        });
    canvas.addEventListener(
        "keyup", function(e) {
          if (browsers(e)) return;
          e.preventDefault();
          bgi.push([ 2, mods(e), 0, 0, e.key ]);
        });
    canvas.addEventListener(
        "mousedown", function(e) {
          if (bgi.audio && bgi.audio.context.state === "suspended") bgi.audio.context.resume();
          var b = button(e.button);
          if (b < 0) return;
          canvas.focus();
          e.preventDefault();
          bgi.held |= 1 << b;
          var p = where(e);
          bgi.push([ 4, p[0], p[1], b, "" ]);
        });
    // Moves over the canvas, and anywhere while a button pressed on it is held; a
    // release anywhere of a button pressed on it.
    window.addEventListener(
        "mousemove", function(e) {
          if (e.target !== canvas && !bgi.held) return;
          var p = where(e);
          bgi.push([ 3, p[0], p[1], 0, "" ]);
        });
    window.addEventListener(
        "mouseup", function(e) {
          var b = button(e.button);
          if (b < 0 || !(bgi.held & (1 << b))) return;
          bgi.held &= ~(1 << b);
          var p = where(e);
          bgi.push([ 5, p[0], p[1], b, "" ]);
        });
    canvas.addEventListener(
        "contextmenu", function(e) { e.preventDefault(); });
    canvas.addEventListener(
        "focus", function() {
          bgi.push([ 6, 0, 0, 0, "" ]);
        });
    canvas.addEventListener(
        "blur", function() {
          bgi.push([ 7, 0, 0, 0, "" ]);
        });
    Module.bgiClose = function() { bgi.push([ 8, 0, 0, 0, "" ]); };
  }
  var c = bgi.canvas;
  c.width = width;
  c.height = height;
  c.style.display = "";
  bgi.image = bgi.context.createImageData(width, height);
  bgi.pixels = new Uint32Array(bgi.image.data.buffer);
  bgi.pixels.fill(0xFF000000);
  bgi.context.putImageData(bgi.image, 0, 0);
  document.title = UTF8ToString(title);
  if (Module.bgiOpened) Module.bgiOpened(width, height);
  c.focus();
});

EM_JS(void, page_close, (), {
  var bgi = Module.bgi;
  if (!bgi) return;
  bgi.canvas.style.display = "none";
  bgi.image = null;
  bgi.pixels = null;
  if (Module.bgiClosed) Module.bgiClosed();
});

// Copies columns left..right-1 of rows top..bottom-1 (0x00RRGGBB, `stride` pixels a
// row) into the canvas's image (RGBA bytes, opaque) and puts that part of it.
EM_JS(void, page_present,
      (const std::uint32_t* pixels, int stride, int left, int top, int right, int bottom), {
        var bgi = Module.bgi;
        if (!bgi || !bgi.pixels) return;
        var out = bgi.pixels, width = bgi.image.width, heap = HEAPU32, base = pixels >> 2;
        for (var y = top; y < bottom; ++y) {
          var from = base + y * stride, to = y * width;
          for (var x = left; x < right; ++x) {
            var v = heap[from + x];
            out[to + x] = 0xFF000000 | (v & 0xFF00) | ((v >>> 16) & 0xFF) | ((v & 0xFF) << 16);
          }
        }
        bgi.context.putImageData(bgi.image, 0, 0, left, top, right - left, bottom - top);
      });

// The oldest queued event: its kind (page_none when the queue is empty), its numbers
// and its key value (UTF-8, at most `size` bytes with the terminator).
EM_JS(int, page_next_event, (int* numbers, char* key, int size), {
  var bgi = Module.bgi;
  if (!bgi || bgi.queue.length === 0) return 0;
  var e = bgi.queue.shift();
  HEAP32[numbers >> 2] = e[1];
  HEAP32[(numbers >> 2) + 1] = e[2];
  HEAP32[(numbers >> 2) + 2] = e[3];
  stringToUTF8(e[4], key, size);
  return e[0];
});

// Sleeps `ms` milliseconds (below 0: until an event comes; 0: only lets the page run
// what is due), ending early when an event is queued. A zero sleep goes through a
// message, which browsers do not hold back as they hold back short timeouts.
EM_ASYNC_JS(void, page_sleep, (double ms), {
  var bgi = Module.bgi;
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

EM_JS(void, page_viewport, (int* width, int* height), {
  HEAP32[width >> 2] = window.innerWidth | 0;
  HEAP32[height >> 2] = window.innerHeight | 0;
});

// clang-format on

// ---- the backend ----------------------------------------------------------------------

class WebBackend final : public Backend {
 public:
  WebBackend() : start_ms_(emscripten_get_now()) {}

  void set_sink(EventSink* sink) override { sink_ = sink; }

  // The page's viewport: the screen a page's program can have.
  void screen_size(int& width, int& height) override { page_viewport(&width, &height); }

  void open_window(const char* title, int left, int top, int width, int height, bool maximised,
                   int& client_width, int& client_height) override {
    (void)left;
    (void)top;
    if (maximised) {
      int w = 0, h = 0;
      screen_size(w, h);
      width = w - frame_width;
      height = h - frame_height;
    }
    width_ = std::clamp(width, 1, largest_side);
    height_ = std::clamp(height, 1, largest_side);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
    page_open(title, width_, height_);
    open_ = true;
    client_width = width_;
    client_height = height_;
  }

  void close_window() override {
    if (!open_) return;
    page_close();
    open_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
  }

  Surface surface() override {
    if (!open_) return {};
    return {pixels_.data(), width_, height_, width_};
  }

  void present(std::span<const Area> areas) override {
    if (!open_) return;
    for (const Area& a : areas) {
      const int l = std::max(a.left, 0), t = std::max(a.top, 0);
      const int r = std::min(a.right, width_), b = std::min(a.bottom, height_);
      if (r > l && b > t) page_present(pixels_.data(), width_, l, t, r, b);
    }
  }

  std::int64_t now_us() override {
    return static_cast<std::int64_t>((emscripten_get_now() - start_ms_) * 1000.0);
  }

  void poll() override {
    yield_when_due();
    drain();
  }

  // Sleeps in the page's timers, which end early when an event comes; a timer that
  // fires before the deadline (they round to milliseconds) sleeps again.
  void wait(std::int64_t deadline_us) override {
    for (;;) {
      if (drain()) return;
      const std::int64_t now = now_us();
      if (now >= deadline_us) return;
      const double ms = deadline_us == no_deadline
                            ? -1.0
                            : std::ceil(static_cast<double>(deadline_us - now) / 1000.0);
      page_sleep(ms);
      last_yield_us_ = now_us();
    }
  }

  void idle() override { yield_when_due(); }

  void tone(int hz) override { page_tone(hz > 0 ? hz : 0); }
  void silence() override { page_tone(0); }

 private:
  void yield_when_due() {
    const std::int64_t now = now_us();
    if (now - last_yield_us_ < yield_every_us) return;
    page_sleep(0);
    last_yield_us_ = now_us();
  }

  void emit(const Event& event) {
    if (sink_) sink_->backend_event(event);
  }

  // Hands up everything the page has queued; true when anything reached the sink.
  bool drain() {
    bool handed = false;
    for (;;) {
      int numbers[3] = {0, 0, 0};
      char key[64];
      const int kind = page_next_event(numbers, key, sizeof key);
      if (kind == page_none) return handed;
      handed = handle(kind, numbers, key) || handed;
    }
  }

  bool handle(int kind, const int* numbers, std::string_view key) {
    Event e;
    switch (kind) {
      case page_key_down: {
        if (!open_) return false;
        const bool ctrl = (numbers[0] & mod_ctrl) != 0, alt = (numbers[0] & mod_alt) != 0;
        e.kind = Event::Kind::key_down;
        e.key = web_key(key);
        e.character = web_key_character(key, ctrl);
        emit(e);
        // The key's text follows as a key down of its own, as typed text does.
        const int typed = web_text_character(key, ctrl, alt);
        if (typed >= 0) {
          Event text;
          text.kind = Event::Kind::key_down;
          text.character = typed;
          emit(text);
        }
        return true;
      }
      case page_key_up:
        if (!open_) return false;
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
      default:
        return false;
    }
    if (!open_) return false;
    emit(e);
    return true;
  }

  EventSink* sink_ = nullptr;
  double start_ms_;
  std::int64_t last_yield_us_ = 0;
  bool open_ = false;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<Backend> make_web() { return std::make_unique<WebBackend>(); }

}  // namespace plat::backend

// The end of a program whose main returned after it had waited: the runtime sees that
// return only as the end of the page's asynchronous call of main, so the page calls
// this, which ends the program as a return from main does (exit handlers, the C
// streams flushed, the runtime's exit).
extern "C" EMSCRIPTEN_KEEPALIVE void bgi_web_exit(int status) { std::exit(status); }
