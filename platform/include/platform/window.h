// Window classes and windows, the message queue and timers.
//
// These stand in for the desktop window system's calls of the same meaning:
//   register_class        RegisterClass          create_window   CreateWindowEx
//   show_window           ShowWindow             update_window   UpdateWindow
//   destroy_window        DestroyWindow          is_window       IsWindow
//   send_message          SendMessage            default_window_proc  DefWindowProc
//   invalidate_rect       InvalidateRect         validate_rect   ValidateRect
//   get_message           GetMessage             peek_message    PeekMessage
//   translate_message     TranslateMessage       dispatch_message DispatchMessage
//   post_message          PostMessage            post_quit_message PostQuitMessage
//   set_timer             SetTimer               kill_timer      KillTimer
//   get_message_time      GetMessageTime
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "shared_rules.h"  // the window frame, the exit statuses

namespace plat {

// Show commands (the values the window system uses).
enum class Show { normal = 1, maximised = 3 };

// A window class: the procedure that every window of the class has, under the name.
struct WindowClass {
  WindowProc proc = nullptr;
  const char* class_name = nullptr;
};

// Registers a class by name; fails with class_already_exists for a name taken.
bool register_class(const WindowClass& wc);

// Makes a window of the class with the given outer size, its outer top left corner at
// (x, y) of the screen; the client area is the outer size less the frame, each side
// taken within 0..largest_side (any int is a size it takes). Sends create and size.
// Only one window can exist at a time.
Window* create_window(const char* class_name, const char* title, int x, int y, int width,
                      int height);

// Shows the window (opens the backend's window the first time); sends size and
// set_focus. The whole client area then needs painting.
bool show_window(Window* window, Show how);

// Sends paint straight to the window procedure when part of the client needs painting.
bool update_window(Window* window);

// Sends destroy, then forgets the window: its timers stop, the backend's window closes.
bool destroy_window(Window* window);
bool is_window(Window* window);

std::intptr_t send_message(Window* window, unsigned message, std::uintptr_t wparam,
                           std::intptr_t lparam);
std::intptr_t default_window_proc(Window* window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam);

// The update region is kept as one bounding rectangle; nullptr means the whole client.
bool invalidate_rect(Window* window, const Rect* rect);
bool validate_rect(Window* window, const Rect* rect);

bool get_client_rect(Window* window, Rect& rect);
bool get_window_rect(Window* window, Rect& rect);

// The queue. Retrieval order: posted messages, the quit request, input (keys, buttons,
// pointer) in arrival order, then paint, then timer. Paint and timer are flags made
// into messages when retrieved. Messages sent by window events of the backend (size,
// close, focus) go to the window procedure at the start of each get or peek.
//
// get_message sleeps until a message is there; it returns false for the quit request.
bool get_message(Message& message);
enum class Remove { no, yes };
// peek_message never blocks; an empty peek lets the backend's idle time pass.
bool peek_message(Message& message, Remove remove);
// A key press with a character posts a character message.
bool translate_message(const Message& message);
std::intptr_t dispatch_message(const Message& message);
bool post_message(Window* window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);
void post_quit_message(int exit_code);
// When the message last taken from the queue by get_message or a removing peek_message
// was queued, on the clock of now_us (0 before any); double clicks are timed by it.
std::int64_t get_message_time();

// The input queue holds at most this many key, button and pointer events (pointer
// moves first coalesce with a move that is the last event queued). When it is full the
// oldest input gives way to the new, a whole press at a time: a dropped key or button
// press takes its release with it (queued or still to come); a release whose press was
// already retrieved is kept and retrieved first; a move goes alone. So what is queued
// is always the newest input, in arrival order. The posted-message queue (characters
// among them) has the same bound; post_message fails when it is full.
inline constexpr int input_queue_capacity = 1024;
inline constexpr int posted_queue_capacity = 1024;

// Timers on the tick model: the period counts at least 10 ms, and a timer fires on
// the first tick of the 64 Hz clock (ticks every 15625 us from the clock's start) at or
// after its period has elapsed. An exact timer (as a multimedia timer is) fires as soon
// as its period, of any length (0 too), has elapsed on the clock, and each period after
// counts from when it fired. Returns the id, or 0 on failure.
inline constexpr std::int64_t tick_us = 15625;
inline constexpr unsigned timer_minimum_ms = 10;
enum class TimerPacing { ticks, exact };
unsigned set_timer(Window* window, unsigned id, unsigned period_ms,
                   TimerPacing pacing = TimerPacing::ticks);
bool kill_timer(Window* window, unsigned id);

// The clock that all platform time comes from, in microseconds.
std::int64_t now_us();

}  // namespace plat
