// The win32 backend: a real window on the Windows desktop. The window surface is a
// top-down 32-bit DIB section (its pixels are 0x00RRGGBB as they lie in memory), shown
// in the window by its presented areas with BitBlt from a memory device context, and
// repainted from there whenever the window needs painting. Input comes from the
// window's messages: key downs for the keys and their own characters, character
// messages (UTF-16) for typed text in code page 1252 (win32_keys.h), buttons, pointer
// moves, size changes and minimising, focus and the close box, as the SDL backend
// hands up the desktop's events. The clock is the performance counter; waits sleep in
// MsgWaitForMultipleObjectsEx on a high-resolution waitable timer.
//
// At a scale above 1 (BGI_SCALE, as the SDL backend reads it) the DIB section is the
// program's size and presenting stretches each area N times (StretchBlt, whole
// pixels); pointer positions come back divided by N.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "reported_size.h"
#include "scale.h"
#include "surface_copy.h"
#include "win32_keys.h"

namespace plat::backend {
namespace {

// The virtual keys of win32_keys.h are the Windows API's.
static_assert(vk::back == VK_BACK && vk::tab == VK_TAB && vk::clear == VK_CLEAR &&
              vk::enter == VK_RETURN && vk::shift == VK_SHIFT && vk::control == VK_CONTROL &&
              vk::menu == VK_MENU && vk::escape == VK_ESCAPE && vk::space == VK_SPACE &&
              vk::prior == VK_PRIOR && vk::next == VK_NEXT && vk::end == VK_END &&
              vk::home == VK_HOME && vk::left == VK_LEFT && vk::up == VK_UP &&
              vk::right == VK_RIGHT && vk::down == VK_DOWN && vk::snapshot == VK_SNAPSHOT &&
              vk::insert == VK_INSERT && vk::del == VK_DELETE && vk::numpad0 == VK_NUMPAD0 &&
              vk::numpad9 == VK_NUMPAD9 && vk::f1 == VK_F1 && vk::f4 == VK_F4 &&
              vk::f10 == VK_F10 && vk::f12 == VK_F12 && vk::lshift == VK_LSHIFT &&
              vk::rshift == VK_RSHIFT && vk::lcontrol == VK_LCONTROL &&
              vk::rcontrol == VK_RCONTROL && vk::lmenu == VK_LMENU && vk::rmenu == VK_RMENU);

constexpr wchar_t class_name[] = L"plat.win32.window";
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD window_ex_style = 0;

// A waitable timer that keeps time to the performance counter's precision rather than
// the system tick's (Windows 10 1803 and later); the headers may not name it yet.
constexpr DWORD timer_high_resolution = 0x00000002;

// How many times open_window corrects the outer size until the client area has the
// size asked for (a frame whose metrics change as the window is placed needs two).
constexpr int size_corrections = 3;

// The DPI functions of Windows 10, looked up at run time so that the program still
// starts on older systems.
using SetAwarenessContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <typename F>
F user32_function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// The process draws in device pixels on every monitor: per-monitor awareness (v2) where
// the system has it, else system awareness. The desktop then never stretches the
// window's pixels, and a client area of W by H is W by H pixels of the screen.
void become_dpi_aware() {
  if (auto set = user32_function<SetAwarenessContext>("SetProcessDpiAwarenessContext"))
    if (set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  SetProcessDPIAware();
}

std::wstring utf16_of_cp1252(const char* text) {
  std::wstring out;
  for (const char* p = text; p && *p; ++p)
    out.push_back(static_cast<wchar_t>(cp1252_to_unicode(static_cast<unsigned char>(*p))));
  return out;
}

bool held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

class Win32Backend final : public Backend {
 public:
  explicit Win32Backend(ScaleSetting setting) : setting_(setting) {
    none_.scale = setting.automatic ? 1 : setting.factor;
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    frequency_ = f.QuadPart > 0 ? f.QuadPart : 1;
    start_ = c.QuadPart;
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, timer_high_resolution, TIMER_ALL_ACCESS);
    if (!timer_) {
      // An older system: an ordinary timer, with the system tick at its finest so that
      // it ends within a millisecond of its time.
      timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
      finer_tick_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    pending_.reserve(16);
  }

  ~Win32Backend() override {
    while (!windows_.empty()) close_window(windows_.back()->number);
    if (timer_) CloseHandle(timer_);
    if (finer_tick_) timeEndPeriod(1);
  }

  void set_sink(EventSink* sink) override { sink_ = sink; }

  void screen_size(int& width, int& height) override {
    width = GetSystemMetrics(SM_CXSCREEN) / w_->scale;
    height = GetSystemMetrics(SM_CYSCREEN) / w_->scale;
  }

  bool open_window(int window, const char* title, int left, int top, int width, int height,
                   bool maximised, int& client_width, int& client_height) override {
    close_window(window);
    windows_.push_back(std::make_unique<Win>());
    // The system sends messages to this window and the others while it is made and
    // shown, each selecting its own: this one is selected again after each such call.
    Win* const made = windows_.back().get();
    creating_ = w_ = made;
    w_->number = window;
    w_->scale = none_.scale;
    width = std::clamp(width, 1, largest_side);
    height = std::clamp(height, 1, largest_side);
    if (setting_.automatic) {
      RECT work;
      w_->scale = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)
                      ? auto_scale(work.right - work.left, work.bottom - work.top, width, height)
                      : 1;
    }
    // Positions beyond any screen, kept from overflowing when scaled.
    constexpr int reach = 1 << 20;
    left = std::clamp(left, -reach, reach) * w_->scale;
    top = std::clamp(top, -reach, reach) * w_->scale;
    register_class();
    RECT outer{0, 0, width * w_->scale, height * w_->scale};
    AdjustWindowRectEx(&outer, window_style, FALSE, window_ex_style);
    const std::wstring name = utf16_of_cp1252(title);
    made->window = CreateWindowExW(window_ex_style, class_name, name.c_str(), window_style, left,
                                   top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), this);
    creating_ = nullptr;
    w_ = made;
    if (!w_->window) {
      std::fprintf(stderr, "cannot open a window (error %lu)\n", GetLastError());
      std::exit(exit_no_window);
    }
    w_->window_dc = GetDC(w_->window);  // the class's own DC: kept until the window goes
    w_->memory_dc = CreateCompatibleDC(w_->window_dc);
    if (!w_->memory_dc) out_of_memory("the window's device context");
    SetStretchBltMode(w_->window_dc, COLORONCOLOR);
    fit_client(width * w_->scale, height * w_->scale);
    w_ = made;
    ShowWindow(w_->window, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    w_ = made;
    UpdateWindow(w_->window);
    w_ = made;
    size_from_window();
    // What the window sent while it was made and shown is told by the size reported
    // here; only focus is still to be handed up.
    std::erase_if(pending_, [&](const Event& e) {
      return e.window == window && e.kind == Event::Kind::resized;
    });
    client_width = w_->reported.width();
    client_height = w_->reported.height();
    return true;
  }

  void close_window(int window) override {
    select(window);
    if (!w_->window) return;
    HWND w = w_->window;
    w_->window = nullptr;  // what DestroyWindow sends is not handed up
    if (w_->memory_dc) {
      if (w_->old_bitmap) SelectObject(w_->memory_dc, w_->old_bitmap);
      DeleteDC(w_->memory_dc);
    }
    if (w_->bitmap) DeleteObject(w_->bitmap);
    w_->memory_dc = nullptr;
    w_->old_bitmap = nullptr;
    w_->bitmap = nullptr;
    w_->pixels = nullptr;
    w_->width = w_->height = 0;
    w_->window_dc = nullptr;
    // Destroying it sends messages to the other windows too (one of them is activated),
    // which select their own records meanwhile.
    const Win* const closing = w_;
    DestroyWindow(w);
    std::erase_if(pending_, [&](const Event& e) { return e.window == window; });
    std::erase_if(windows_, [&](const std::unique_ptr<Win>& o) { return o.get() == closing; });
    w_ = &none_;
  }

  Surface surface(int window) override {
    select(window);
    if (!w_->window || w_->minimised || !w_->pixels) return {};
    return {w_->pixels, w_->width, w_->height, w_->width};
  }

  void present(int window, std::span<const Area> areas) override {
    select(window);
    if (!w_->window || w_->minimised || !w_->pixels) return;
    for (const Area& a : areas) {
      const int l = std::max(a.left, 0), t = std::max(a.top, 0);
      const int r = std::min(a.right, w_->width), b = std::min(a.bottom, w_->height);
      if (r <= l || b <= t) continue;
      show(l, t, r, b);
    }
    // GDI may batch the copies; the program writes the pixels again right after.
    GdiFlush();
  }

  std::int64_t now_us() override {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    const std::int64_t ticks = c.QuadPart - start_;
    return ticks / frequency_ * 1'000'000 + ticks % frequency_ * 1'000'000 / frequency_;
  }

  void poll() override {
    const Inside inside(*this);
    pump();
  }

  // Pumps the window's messages; when none gave the program an event, sleeps until a
  // message comes or the timer set to the deadline fires, then pumps again. A wake
  // that brought nothing for the program (a message the backend keeps to itself, a
  // paint) sleeps again: the wait never spins. The sleep itself delivers messages that
  // other threads send to the window (Windows does so inside the wait), and what they
  // give goes up at once too.
  void wait(std::int64_t deadline_us) override {
    const Inside inside(*this);
    for (;;) {
      pump();
      if (handed_) return;
      const std::int64_t now = now_us();
      if (now >= deadline_us) return;
      DWORD count = 0;
      DWORD timeout = INFINITE;
      if (deadline_us != no_deadline) {
        LARGE_INTEGER due;
        due.QuadPart = -(deadline_us - now) * 10;  // relative, in 100 ns units
        if (timer_ && SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
          count = 1;
        } else {
          const std::int64_t ms = (deadline_us - now + 999) / 1000;
          timeout = static_cast<DWORD>(std::min<std::int64_t>(ms, INFINITE - 1));
        }
      }
      MsgWaitForMultipleObjectsEx(count, count ? &timer_ : nullptr, timeout, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
    }
  }

  void idle() override {}

 private:
  static LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (self) return self->handle(w, message, wparam, lparam);
    return DefWindowProcW(w, message, wparam, lparam);
  }

  void register_class() {
    if (registered_) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Its own DC, kept for presenting; the whole window repainted at every size change
    // (a scaled surface leaves a black strip that moves).
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.lpszClassName = class_name;
    if (!RegisterClassExW(&wc)) {
      std::fprintf(stderr, "cannot open a window (error %lu)\n", GetLastError());
      std::exit(exit_no_window);
    }
    registered_ = true;
  }

  // Sets the outer size so that the client area is width by height, measuring the
  // frame as the window really has it (its metrics depend on the monitor's DPI and
  // the desktop's theme).
  void fit_client(int width, int height) {
    const HWND window = w_->window;
    for (int i = 0; i < size_corrections; ++i) {
      RECT client, outer;
      GetClientRect(window, &client);
      GetWindowRect(window, &outer);
      const int dw = width - (client.right - client.left);
      const int dh = height - (client.bottom - client.top);
      if (dw == 0 && dh == 0) return;
      SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + dw,
                   outer.bottom - outer.top + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  // Inside poll and wait, for their whole length: events go straight up, and handed_
  // tells whether any did.
  struct Inside {
    explicit Inside(Win32Backend& b) : backend(b), was(b.inside_) {
      backend.inside_ = true;
      backend.handed_ = false;
    }
    ~Inside() { backend.inside_ = was; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;
    Win32Backend& backend;
    bool was;
  };

  // Events go up only from inside poll and wait; what the window sends at other
  // times (while it is made, shown or resized by the backend itself) waits for the
  // next of them.
  void emit(const Event& event) {
    if (!w_->window) return;
    Event e = event;
    e.window = w_->number;
    if (!inside_) {
      pending_.push_back(e);
      return;
    }
    if (sink_) sink_->backend_event(e);
    handed_ = true;
  }

  void emit_kind(Event::Kind kind) {
    Event e;
    e.kind = kind;
    emit(e);
  }

  // Hands up what was held back, then dispatches every message the thread has (inside
  // poll or wait).
  void pump() {
    // Each as it was made, for its own window.
    for (const Event& e : pending_) {
      if (sink_) sink_->backend_event(e);
      handed_ = true;
    }
    pending_.clear();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) continue;  // the program's end is not the backend's
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  // Shows columns l..r-1 of rows t..b-1 of the surface in the window.
  void show(int l, int t, int r, int b) {
    if (w_->scale == 1)
      BitBlt(w_->window_dc, l, t, r - l, b - t, w_->memory_dc, l, t, SRCCOPY);
    else
      StretchBlt(w_->window_dc, l * w_->scale, t * w_->scale, (r - l) * w_->scale,
                 (b - t) * w_->scale, w_->memory_dc, l, t, r - l, b - t, SRCCOPY);
  }

  // Repaints what the window asks for from the surface; beyond the surface (the strip
  // past the last whole scaled pixel) black. The class's own DC is the one that
  // BeginPaint returns, clipped to what needs painting.
  void paint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (dc && w_->pixels && !w_->minimised) {
      show(0, 0, w_->width, w_->height);
      RECT client;
      GetClientRect(w, &client);
      const int covered_right = w_->width * w_->scale, covered_bottom = w_->height * w_->scale;
      auto* black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      if (client.right > covered_right) {
        RECT strip{covered_right, 0, client.right, client.bottom};
        FillRect(dc, &strip, black);
      }
      if (client.bottom > covered_bottom) {
        RECT strip{0, covered_bottom, std::min<LONG>(covered_right, client.right), client.bottom};
        FillRect(dc, &strip, black);
      }
      GdiFlush();
    }
    EndPaint(w, &ps);
  }

  // Gives the surface a new size, keeping the pixels that fit (the rest black). False
  // when the system has no memory for it.
  bool size_surface(int width, int height) {
    if (width == w_->width && height == w_->height && w_->pixels) return true;
    if (width <= 0 || height <= 0) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP fresh = CreateDIBSection(w_->window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!fresh || !bits) return false;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::memset(pixels, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    copy_what_fits(Surface{w_->pixels, w_->width, w_->height, w_->width},
                   Surface{pixels, width, height, width});
    HGDIOBJ previous = SelectObject(w_->memory_dc, fresh);
    if (!w_->old_bitmap) w_->old_bitmap = previous;
    if (w_->bitmap) DeleteObject(w_->bitmap);
    w_->bitmap = fresh;
    w_->pixels = pixels;
    w_->width = width;
    w_->height = height;
    return true;
  }

  // Takes the client size from the window: the surface follows it (in whole scaled
  // pixels), and a size that differs from the one last reported is handed up.
  void size_from_window() {
    if (!w_->window) return;
    w_->minimised = IsIconic(w_->window) != 0;
    int w = 0, h = 0;
    if (!w_->minimised) {
      RECT client;
      GetClientRect(w_->window, &client);
      w = divide_down(client.right - client.left, w_->scale);
      h = divide_down(client.bottom - client.top, w_->scale);
      if (!size_surface(w, h)) out_of_memory("the window surface (%d by %d)", w, h);
    }
    if (const std::optional<Event> resized = w_->reported.change(w, h)) emit(*resized);
  }

  // A monitor of another DPI: the window keeps its client size in pixels, placed where
  // the system suggests.
  void dpi_changed(UINT dpi, const RECT& suggested) {
    RECT client;
    GetClientRect(w_->window, &client);
    RECT outer = client;
    if (auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi"))
      adjust(&outer, window_style, FALSE, window_ex_style, dpi);
    else
      AdjustWindowRectEx(&outer, window_style, FALSE, window_ex_style);
    SetWindowPos(w_->window, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void key_down(WPARAM virtual_key) {
    Event e;
    e.kind = Event::Kind::key_down;
    const auto code = static_cast<unsigned>(virtual_key);
    e.key = win32_key(code);
    e.character = win32_key_character(code, held(VK_CONTROL), held(VK_MENU));
    emit(e);
  }

  void pointer(Event::Kind kind, LPARAM lparam, Button button = Button::left) {
    Event e;
    e.kind = kind;
    e.x = divide_down(GET_X_LPARAM(lparam), w_->scale);
    e.y = divide_down(GET_Y_LPARAM(lparam), w_->scale);
    e.button = button;
    emit(e);
  }

  LRESULT handle(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    using K = Event::Kind;
    select_window(w);
    switch (message) {
      case WM_PAINT:
        paint(w);
        return 0;
      case WM_ERASEBKGND:
        return 1;  // the paint covers the whole client area
      case WM_SIZE:
        if (w == w_->window) size_from_window();
        return 0;
      case WM_GETMINMAXINFO: {
        // A window may be larger than the screen, as large as any client area can be.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
        const LONG most = static_cast<LONG>(largest_side) * w_->scale + 256;
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, most);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, most);
        return 0;
      }
      case WM_DPICHANGED:
        if (w == w_->window) dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
      case WM_CLOSE:
        emit_kind(K::close_box);
        return 0;
      case WM_SETFOCUS:
        emit_kind(K::focus_in);
        return 0;
      case WM_KILLFOCUS:
        emit_kind(K::focus_out);
        return 0;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // The screenshot key is the desktop's; Alt+F4 closes the window as everywhere.
        if (wparam == VK_SNAPSHOT) return 0;
        if (message == WM_SYSKEYDOWN && wparam == VK_F4) break;
        key_down(wparam);
        return 0;  // not the system's: F10 and Alt alone open no menu
      case WM_KEYUP:
      case WM_SYSKEYUP: {
        if (wparam == VK_SNAPSHOT) return 0;
        Event e;
        e.kind = K::key_up;
        e.key = win32_key(static_cast<unsigned>(wparam));
        emit(e);
        return 0;
      }
      case WM_CHAR:
      case WM_SYSCHAR: {
        const int c = text_.take(static_cast<char16_t>(wparam));
        if (c >= 0) {
          Event e;
          e.kind = K::key_down;
          e.character = c;
          emit(e);
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        pointer(K::pointer_move, lparam);
        return 0;
      case WM_LBUTTONDOWN:
        pointer(K::button_down, lparam, Button::left);
        return 0;
      case WM_LBUTTONUP:
        pointer(K::button_up, lparam, Button::left);
        return 0;
      case WM_RBUTTONDOWN:
        pointer(K::button_down, lparam, Button::right);
        return 0;
      case WM_RBUTTONUP:
        pointer(K::button_up, lparam, Button::right);
        return 0;
      case WM_MBUTTONDOWN:
        pointer(K::button_down, lparam, Button::middle);
        return 0;
      case WM_MBUTTONUP:
        pointer(K::button_up, lparam, Button::middle);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(w, message, wparam, lparam);
  }

  // One window of the program: its number, the system's window, its contexts and the
  // surface's bitmap, its state.
  struct Win {
    int number = 0;
    HWND window = nullptr;
    HDC window_dc = nullptr;
    HDC memory_dc = nullptr;  // holds the surface's bitmap
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;  // the surface's size: the client's in whole scaled pixels
    int scale = 1;              // the window's factor, chosen when it opened
    bool minimised = false;
    ReportedSize reported;
  };

  // The window a call concerns (none_ for one not open), chosen at the start of each
  // call of the interface; a message of the system's selects its window (one being
  // made, not yet known by its handle, is the one being made; one going, none).
  void select(int number) {
    w_ = &none_;
    for (const auto& w : windows_)
      if (w->number == number) w_ = w.get();
  }
  void select_window(HWND window) {
    w_ = creating_ != nullptr ? creating_ : &none_;
    for (const auto& w : windows_)
      if (w->window == window) w_ = w.get();
  }

  ScaleSetting setting_;
  EventSink* sink_ = nullptr;
  std::vector<std::unique_ptr<Win>> windows_;  // those open, in the order they opened
  Win none_;
  Win* w_ = &none_;
  Win* creating_ = nullptr;  // the window being made, until it has its handle
  bool registered_ = false;
  bool inside_ = false;  // inside poll or wait: events go straight up
  bool handed_ = false;  // an event went up during this poll or wait
  std::vector<Event> pending_;
  Utf16Characters text_;
  HANDLE timer_ = nullptr;
  bool finer_tick_ = false;
  std::int64_t frequency_ = 1, start_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_win32() {
  const ScaleSetting scale = read_scale_setting();
  become_dpi_aware();
  return std::make_unique<Win32Backend>(scale);
}

}  // namespace plat::backend
