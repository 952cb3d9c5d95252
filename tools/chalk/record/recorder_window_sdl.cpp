// The recorder's window, through SDL2 (see recorder_window.h).
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "recorder_window.h"

namespace chalk::record {
namespace {

// The header keeps the window as a void pointer, so that it can be included without SDL.
SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

// The script's name of a key without a character, or empty.
std::string key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return "Esc";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "Enter";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_PAGEUP:
      return "PageUp";
    case SDLK_PAGEDOWN:
      return "PageDown";
    case SDLK_INSERT:
      return "Insert";
    case SDLK_DELETE:
      return "Delete";
    default:
      break;
  }
  // F12 is left out because take_input uses it to mark snapshots. SDL numbers these keys in a row,
  // so F5 is 4 past F1 and gives "F5".
  if (key >= SDLK_F1 && key <= SDLK_F11) return "F" + std::to_string(key - SDLK_F1 + 1);
  return {};
}

// The leading space lets the name be appended to the coordinates, as in "press 10 20 right". The
// left button, like any other not named here, adds nothing.
std::string button_name(Uint8 button) {
  return button == SDL_BUTTON_RIGHT ? " right" : button == SDL_BUTTON_MIDDLE ? " middle" : "";
}

}  // namespace

RecorderWindow::~RecorderWindow() {
  if (window_) SDL_DestroyWindow(sdl(window_));
  SDL_Quit();
}

bool RecorderWindow::open(const std::string& title, std::string& error) {
  // The hint has to be set before show first asks for the window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no window can be shown: ") + SDL_GetError();
    return false;
  }
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window_) {
    error = std::string("no window can be shown: ") + SDL_GetError();
    return false;
  }
  // Typed characters then arrive as SDL_TEXTINPUT events, from which take_input makes its lines
  // for printable keys.
  SDL_StartTextInput();
  return true;
}

bool RecorderWindow::show(const std::string& ppm_path) {
  std::ifstream in(ppm_path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to look like whitespace.
  in.get();
  // A missing or broken file fails here as well, as its values do not pass these tests.
  if (magic != "P6" || width <= 0 || height <= 0 || top != 255) return false;
  // The cast comes first so that the product is computed in size_t rather than int. A 640 by 480
  // frame takes 921600 bytes.
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  // The resize must come before the surface is fetched, because a change of size makes an earlier
  // window surface invalid.
  if (width != width_ || height != height_) {
    SDL_SetWindowSize(sdl(window_), width, height);
    width_ = width;
    height_ = height;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(sdl(window_));
  if (!surface) return false;
  // The surface uses the bytes of rgb without copying them, so rgb must outlive it. The rows
  // follow each other without padding, hence a pitch of three bytes per pixel.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), width, height, 24, width * 3,
                                                          SDL_PIXELFORMAT_RGB24);
  if (!frame) return false;
  SDL_BlitSurface(frame, nullptr, surface, nullptr);
  SDL_FreeSurface(frame);
  SDL_UpdateWindowSurface(sdl(window_));
  return true;
}

Input RecorderWindow::take_input() {
  Input input;
  bool moved = false;
  int move_x = 0, move_y = 0;
  // Runs of mouse motion are merged into one line with the last position, written just before the
  // next button, text or key event. Motions to 10,10 and 12,11 followed by a press give "move 12
  // 11" and then the press. A position equal to the last recorded one gives no line.
  const auto flush_move = [&] {
    if (moved && (move_x != last_x_ || move_y != last_y_))
      input.lines.push_back("move " + std::to_string(move_x) + " " + std::to_string(move_y));
    if (moved) {
      last_x_ = move_x;
      last_y_ = move_y;
    }
    moved = false;
  };
  for (SDL_Event e; SDL_PollEvent(&e);) {
    switch (e.type) {
      case SDL_QUIT:
        input.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closed = true;
        break;
      case SDL_MOUSEMOTION:
        moved = true;
        move_x = e.motion.x;
        move_y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        flush_move();
        input.lines.push_back(std::string(e.type == SDL_MOUSEBUTTONDOWN ? "press " : "release ") +
                              std::to_string(e.button.x) + " " + std::to_string(e.button.y) +
                              button_name(e.button.button));
        // The button's line carries its position, so a later motion to the same point needs no
        // move line.
        last_x_ = e.button.x;
        last_y_ = e.button.y;
        break;
      case SDL_TEXTINPUT:
        flush_move();
        // The text is UTF-8 and only printable ASCII is kept. An accented letter such as é comes
        // as the bytes 195 and 169, and both are skipped.
        for (const char* c = e.text.text; *c; ++c) {
          const auto u = static_cast<unsigned char>(*c);
          if (u == ' ')
            input.lines.push_back("key Space");
          else if (u > ' ' && u < 127)
            input.lines.push_back(std::string("key ") + *c);
        }
        break;
      case SDL_KEYDOWN: {
        flush_move();
        const SDL_Keycode key = e.key.keysym.sym;
        if (key == SDLK_F12) {
          // Holding F12 down marks one snapshot, as the repeats are ignored.
          if (!e.key.repeat) input.lines.emplace_back();
          break;
        }
        // The letter is rebuilt from the key code: ctrl with C is 2 past a and gives "key ctrl+c".
        if ((e.key.keysym.mod & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
          input.lines.push_back(std::string("key ctrl+") + static_cast<char>('a' + (key - SDLK_a)));
          break;
        }
        const std::string name = key_name(key);
        // Character keys have no name here and are left to SDL_TEXTINPUT; a line for them here as
        // well would record them twice.
        if (!name.empty()) input.lines.push_back("key " + name);
        break;
      }
      default:
        break;
    }
  }
  // A motion with no other event after it is still waiting and has to be written before returning.
  flush_move();
  return input;
}

}  // namespace chalk::record
