// The graphics window: initgraph with its mode table, the steps of opening a window
// that initwindow shares, the drawing defaults, the window procedure, the first paint
// that makes the device contexts and the screen-sized backing page, repaints from that
// page, cleardevice and destruction.
#include <algorithm>

#include "graphics.h"
#include "state.h"

namespace bgi {

plat::Window* window = nullptr;
plat::Dc* windowdc = nullptr;
plat::PaintRecord paintrecord;
plat::Dc* pagedc = nullptr;
plat::Bitmap* pagebitmap = nullptr;
int windowwidth = 0, windowheight = 0;
int screenwidth = 0, screenheight = 0;
unsigned lasterror = 0;

int drawcolor = 0, fillpattern = 0, fillcolor = 0, dctextcolor = 0;
int linestyle = 0, thickness = 0;
int font = 0, direction = 0, charsize = 0, horiz = 0, vert = 0;
int textalignstate = 0;

Viewport viewport;
int cpx = 0, cpy = 0;
int grapherror = 0;
bool extendedkeys = false;

ModeSize modesize(int driver, int mode) {
  switch (driver) {
    case CGA:
      return {mode == 4 ? 640 : 320, 200};
    case MCGA:
      return {mode == 4 || mode == 5 ? 640 : 320, mode == 5 ? 480 : 200};
    case EGA:
    case EGA64:
      return {640, mode == 0 ? 200 : 350};
    case EGAMONO:
      return {640, 350};
    case IBM8514:
      return {mode == 0 ? 640 : 1024, mode == 0 ? 480 : 768};
    case HERCMONO:
      return {720, 348};
    case ATT400:
      return {mode == 4 || mode == 5 ? 640 : 320, mode == 5 ? 400 : 200};
    case VGA:
      return {900, mode == 0 ? 200 : mode == 1 ? 350 : mode == 2 ? 480 : 640};
    case PC3270:
      return {720, 350};
    default:
      return {0, 0};
  }
}

namespace {

constexpr const char* classname = "BGIlibrary";
constexpr const char* windowtitle = "Windows BGI";
bool classregistered = false;
int nextwindownumber = 0;

// The mode table applied to the caller's variables: DETECT (or a driver outside 1..10)
// rewrites them to VGA, VGAHI; the window size is the table's for them.
void applymodetable(int* graphdriver, int* graphmode) {
  if (*graphdriver < CGA || *graphdriver > PC3270) {
    *graphdriver = VGA;
    *graphmode = VGAHI;
  }
  const ModeSize size = modesize(*graphdriver, *graphmode);
  windowwidth = size.width;
  windowheight = size.height;
}

// The window's outer side for a client side: the frame added in a wider type, the
// client side taken within 1..largest_side first.
int outerside(int side, int frame) {
  return static_cast<int>(std::clamp<long long>(side, 1, plat::largest_side) + frame);
}

// The first paint of a window could not make what it makes: the opening fails.
bool firstpaintfailed = false;

// The first paint makes the window DC (its paint stays begun until destruction), the
// page DC and the page bitmap of the screen's size, sets their colours and clears the
// page (and, double buffered, makes page 1). False when one of them cannot be made:
// what was made is the window's, and goes with it.
bool firstpaint(plat::Window* w) {
  windowdc = plat::begin_paint(w, paintrecord);
  if (windowdc == nullptr) return false;
  colourwindowdc();
  pagedc = plat::create_compatible_dc(windowdc);
  if (pagedc == nullptr) return false;
  colourpagedc();
  screenwidth = plat::get_device_caps(windowdc, plat::DeviceCap::horz_res);
  screenheight = plat::get_device_caps(windowdc, plat::DeviceCap::vert_res);
  pagebitmap = plat::create_compatible_bitmap(windowdc, screenwidth, screenheight);
  if (pagebitmap == nullptr) return false;
  plat::select_object(pagedc, pagebitmap);
  colourfirstpaint();
  const plat::Rect page{0, 0, screenwidth, screenheight};
  plat::fill_rect(pagedc, page, backgroundbrush);
  return pagesfirstpaint();
}

// Repaints copy from the visual page (the page itself unless a program chose others).
void paint(plat::Window* w) {
  if (windowdc == nullptr && !firstpaint(w)) {
    firstpaintfailed = true;
    plat::validate_rect(w, nullptr);
    return;
  }
  withoutviewport([] {
    plat::bit_blt(windowdc, 0, 0, windowwidth, windowheight, visualpagedc(), 0, 0,
                  plat::Rop::srccopy);
  });
  plat::validate_rect(w, nullptr);
}

void destroy() {
  plat::end_paint(window, paintrecord);
  windowdc = nullptr;
  pagesrelease();
  plat::delete_dc(pagedc);
  pagedc = nullptr;
  plat::delete_object(pagebitmap);
  pagebitmap = nullptr;
  colourrelease();
  // Nothing is selected into a device context any more: the next figure and text
  // select their pen and font into the contexts of the next window.
  currentpen = nullptr;
  currentfont = nullptr;
  // A window that the program closes leaves the program running.
  if (!closedbyprogram) plat::post_quit_message(0);
}

}  // namespace

std::intptr_t windowproc(plat::Window* w, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam) {
  switch (message) {
    case plat::msg::paint:
      paint(w);
      return 0;
    case plat::msg::size:
      windowwidth = static_cast<int>(plat::low_word(lparam));
      windowheight = static_cast<int>(plat::high_word(lparam));
      return 0;
    case plat::msg::destroy:
      destroy();
      return 0;
    case plat::msg::close:
      // Without closeboxends (initwindow's closeflag false) the close box is ignored.
      if (!closeboxends) return 0;
      return plat::default_window_proc(w, message, wparam, lparam);
    case plat::msg::set_focus:
      setfocusmessage();
      return 0;
    case plat::msg::palette_changed:
      palettechangedmessage();
      return 0;
    case plat::msg::character:
      keybufferpush(static_cast<unsigned>(wparam));
      return 0;
    case plat::msg::timer:
      timermessage();
      return 0;
    case plat::msg::key_down:
      keydownmessage(wparam, lparam);
      return 0;
    case plat::msg::mouse_move:
      mousemove(lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::left_button_down:
      buttonmessage(true, 0, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::left_button_up:
      buttonmessage(false, 0, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::right_button_down:
      buttonmessage(true, 1, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::right_button_up:
      buttonmessage(false, 1, lparam);
      mousemessage(message, lparam);
      return 0;
    case plat::msg::middle_button_down:
    case plat::msg::middle_button_up:
      mousemessage(message, lparam);
      return 0;
    default:
      return plat::default_window_proc(w, message, wparam, lparam);
  }
}

namespace {

// An opening that cannot go on leaves no window (an open one has closed already): the
// graph result says why, grNoLoadMem when memory ran out, else grNotDetected.
bool openingfailed(plat::Error why) {
  lasterror = static_cast<unsigned>(why);
  grapherror = why == plat::Error::out_of_memory ? grNoLoadMem : grNotDetected;
  window = nullptr;
  closedbyprogram = false;
  return false;
}

}  // namespace

bool beginopening() {
  closebeforeopening();
  lasterror = 0;
  if (!classregistered) {
    if (!plat::register_class({.proc = windowproc, .class_name = classname}))
      return openingfailed(plat::last_error());
    classregistered = true;
  }
  if (!colourfirstcall() || !colourbuildpalette()) return openingfailed(plat::Error::out_of_memory);
  return true;
}

bool openwindow(const char* title, int left, int top, bool maximised) {
  window =
      plat::create_window(classname, title, left, top, outerside(windowwidth, plat::frame_width),
                          outerside(windowheight, plat::frame_height));
  if (window == nullptr) {
    const plat::Error why = plat::last_error();
    colourrelease();
    return openingfailed(why);
  }
  firstpaintfailed = false;
  plat::show_window(window, maximised ? plat::Show::maximised : plat::Show::normal);
  plat::update_window(window);
  if (firstpaintfailed) {
    // A window without its contexts and pages is no window: it goes, with what its
    // first paint made and the palette, posting no quit request.
    closedbyprogram = true;
    plat::destroy_window(window);
    return openingfailed(plat::Error::out_of_memory);
  }
  grapherror = grOk;
  windownumber = nextwindownumber++;
  return true;
}

}  // namespace bgi

using namespace bgi;

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver, int width,
               int height) {
  (void)pathtodriver;
  if (!beginopening()) return;
  applymodetable(graphdriver, graphmode);
  graphdefaults();
  if (width != 0) windowwidth = std::clamp(width, 1, plat::largest_side);
  if (height != 0) windowheight = std::clamp(height, 1, plat::largest_side);
  recordopening(*graphdriver, *graphmode, windowtitle, 0, 0);
  doublebuffered = false;
  closeboxends = true;
  extendedkeys = false;  // plain keys, as the classic interface gives them
  openwindow(windowtitle, 0, 0, *graphmode == 3);
}

void graphdefaults() {
  drawcolor = WHITE;
  fillpattern = SOLID_FILL;
  fillcolor = WHITE;
  dctextcolor = WHITE;
  linestyle = SOLID_LINE;
  thickness = NORM_WIDTH;
  font = DEFAULT_FONT;
  direction = HORIZ_DIR;
  charsize = 1;
  horiz = LEFT_TEXT;
  vert = TOP_TEXT;
  textalignstate = 0;
  colourdefaults();
  linesdefaults();
}

void cleardevice() {
  const plat::Rect page{0, 0, screenwidth, screenheight};
  withoutviewport(
      [&] { drawboth([&](plat::Dc* dc) { plat::fill_rect(dc, page, backgroundbrush); }); });
  cpx = cpy = 0;
}
