// Device contexts: window and memory contexts, object selection, colours, block copy,
// fills, and the presentation of what was drawn into the window.
#include "platform/dc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <utility>

#include "internal.h"
#include "platform/objects.h"
#include "raster/raster.h"

namespace plat {

namespace {

template <typename T>
T* stock(Stock s) {
  return static_cast<T*>(get_stock_object(s));
}

Bitmap* stock_bitmap() {
  static Bitmap one_pixel(1, 1, 1, true);
  return &one_pixel;
}
// Made as the program starts, as the stock objects are, so that no context meets its
// making when memory runs out.
[[maybe_unused]] const Bitmap* const stock_bitmap_made = stock_bitmap();

void hold(Object* o) {
  if (o != nullptr) ++o->selected_in;
}
void release(Object* o) {
  if (o != nullptr) --o->selected_in;
}

Dc* new_dc(Dc::Kind kind, Window* window) {
  Dc* dc = allocate<Dc>();
  if (dc == nullptr) return nullptr;
  dc->kind = kind;
  dc->window = window;
  dc->brush = stock<Brush>(Stock::white_brush);
  dc->pen = stock<Pen>(Stock::black_pen);
  dc->palette = stock<Palette>(Stock::default_palette);
  if (kind == Dc::Kind::memory) dc->bitmap = stock_bitmap();
  hold(dc->brush);
  hold(dc->pen);
  hold(dc->palette);
  hold(dc->bitmap);
  ++counters().created_dcs;
  return dc;
}

void free_dc(Dc* dc) {
  release(dc->brush);
  release(dc->pen);
  release(dc->palette);
  release(dc->font);
  release(dc->bitmap);
  ++counters().deleted_dcs;
  delete dc;
}

std::uint32_t entry_pixel(const PaletteEntry& e) { return rgb(e.red, e.green, e.blue); }

}  // namespace

Window* g_mirroring = nullptr;
const Dc* g_echo = nullptr;

void PendingList::add_fill(const Rect& r, std::uint32_t pixel) {
  if (!entries_) return;
  // The same fill again (the common case) at once.
  if (count_ > 0) {
    Entry& last = entries_[count_ - 1];
    if (last.filled && last.area.left == r.left && last.area.top == r.top &&
        last.area.right == r.right && last.area.bottom == r.bottom) {
      last.pixel = pixel;
      return;
    }
  }
  // What the fill covers whole needs neither copying nor filling any more.
  int kept = 0;
  for (int i = 0; i < count_; ++i)
    if (!inside(entries_[i].area, r)) entries_[kept++] = entries_[i];
  count_ = kept;
  add_new(Entry{r, true, pixel});
}

void PendingList::add_new(const Entry& e) {
  // A copied area inside another copied one after the last fill is there already (the
  // last few are looked at: a figure drawn again is most often drawn again soon).
  if (!e.filled) {
    for (int i = count_ - 1; i >= 0 && i >= count_ - 8 && !entries_[i].filled; --i)
      if (inside(e.area, entries_[i].area)) return;
    // What the copy covers whole it brings as the bitmap is now, over whatever an
    // earlier fill or copy there would have brought (a square cleared and then
    // hatched is copied alone); the last few are looked at, as above.
    int kept = std::max(count_ - 8, 0);
    for (int i = kept; i < count_; ++i)
      if (!inside(entries_[i].area, e.area)) entries_[kept++] = entries_[i];
    count_ = kept;
  }
  if (count_ == capacity) {
    // Too many pieces: their bounding box, copied from the bitmap as it is now.
    Rect box = entries_[0].area;
    for (int i = 1; i < count_; ++i) {
      box.left = std::min(box.left, entries_[i].area.left);
      box.top = std::min(box.top, entries_[i].area.top);
      box.right = std::max(box.right, entries_[i].area.right);
      box.bottom = std::max(box.bottom, entries_[i].area.bottom);
    }
    entries_[0] = Entry{box, false, 0};
    count_ = 1;
  }
  entries_[count_++] = e;
}

void DirtyList::add_new(const Rect& r) {
  backend::Area a{r.left, r.top, r.right, r.bottom};
  // (The last area is looked at by add.)
  for (int i = 0; i < count_ - 1; ++i) {
    const backend::Area& b = areas_[i];
    if (a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom) return;
  }
  if (count_ == capacity) {
    // Too many pieces: present their bounding box instead.
    for (int i = 1; i < count_; ++i) {
      areas_[0].left = std::min(areas_[0].left, areas_[i].left);
      areas_[0].top = std::min(areas_[0].top, areas_[i].top);
      areas_[0].right = std::max(areas_[0].right, areas_[i].right);
      areas_[0].bottom = std::max(areas_[0].bottom, areas_[i].bottom);
    }
    count_ = 1;
  }
  areas_[count_++] = a;
}

raster::Target target_of_any(Dc* dc) {
  if (dc == nullptr) return {};
  if (dc->kind == Dc::Kind::window) {
    Window* w = dc->window;
    if (!is_window(w) || !w->shown) return {};
    bring_up_to_date(w);
    const backend::Surface s = the_backend().surface(w->number);
    return raster::Target{s.pixels, s.width, s.height, s.stride};
  }
  Bitmap* b = dc->bitmap;
  if (b == nullptr || b->bits_per_pixel != 32) return {};
  if (g_mirroring != nullptr && b == g_mirroring->mirrored && dc != g_echo)
    bring_up_to_date(g_mirroring);
  return bitmap_target(b);
}

Placement clipped_placement(Dc* dc, const raster::Target& all) {
  Placement p;
  Rect c{0, 0, all.width, all.height};
  c.left = std::max(c.left, dc->clip.left);
  c.top = std::max(c.top, dc->clip.top);
  c.right = std::min(c.right, dc->clip.right);
  c.bottom = std::min(c.bottom, dc->clip.bottom);
  if (c.left >= c.right || c.top >= c.bottom) return p;
  p.target = raster::Target{all.pixels + static_cast<std::ptrdiff_t>(c.top) * all.stride + c.left,
                            c.right - c.left,
                            c.bottom - c.top,
                            all.stride,
                            all.x + c.left,
                            all.y + c.top,
                            all.index_pixels,
                            all.index_count};
  p.dx = std::int64_t{dc->origin.x} - c.left;
  p.dy = std::int64_t{dc->origin.y} - c.top;
  return p;
}

void present_window(Window* w) {
  bring_up_to_date(w);
  if (w->dirty.empty()) return;
  the_backend().present(w->number, w->dirty.areas());
  w->dirty.clear();
  w->last_present_us = the_backend().now_us();
}

void show_bitmap(Window* w, const Bitmap* bitmap, int width, int height) {
  // One window at a time shows a bitmap one to one: another that did is brought up to
  // date with what it had pending, and from then on drawn into as any window is.
  if (g_mirroring != nullptr && g_mirroring != w) {
    bring_up_to_date(g_mirroring);
    stop_showing_bitmap(g_mirroring);
  }
  w->pending.clear();
  w->mirrored = bitmap;
  w->mirrored_width = width;
  w->mirrored_height = height;
  g_mirroring = w;
}

void stop_showing_bitmap(Window* w) {
  w->pending.clear();
  w->mirrored = nullptr;
  if (g_mirroring == w) g_mirroring = nullptr;
}

void bring_up_to_date(Window* w) {
  if (w->pending.empty()) return;
  const backend::Surface s = the_backend().surface(w->number);
  const Bitmap* b = w->mirrored;
  const raster::Target to{s.pixels, s.width, s.height, s.stride};
  // The bitmap is only read (its indices, when it is bound, are not copied).
  const raster::Target from = bitmap_target(const_cast<Bitmap*>(b));
  // The pending areas lie inside the surface (they were cut to its size, which has not
  // changed since); in their order, so that what was drawn over a fill is copied after it.
  // With nothing else drawn into the window since the last present they are the areas to
  // present as they are (the two lists are of one size).
  const bool fresh = w->dirty.empty();
  static_assert(PendingList::capacity <= DirtyList::capacity);
  for (const PendingList::Entry& e : w->pending.entries()) {
    const Rect& a = e.area;
    if (e.filled)
      raster::fill_solid(to, a, e.pixel);
    else
      raster::copy(to, a.left, a.top, a.right - a.left, a.bottom - a.top, from, a.left, a.top);
    if (fresh)
      w->dirty.append(a);
    else
      w->dirty.add(a);
  }
  w->pending.clear();
}

namespace {

// Strokes reach the screen within a display frame even while the program computes.
void present_when_due(Window* w) {
  if (the_backend().now_us() - w->last_present_us >= 16000) present_window(w);
}

}  // namespace

void bitmap_drawn(Dc* dc, const Rect& area, const std::uint32_t* filled) {
  if (area.left >= area.right || area.top >= area.bottom) return;
  Window* w = g_mirroring;
  // Anything but an echo leaves the bitmap and the surface apart (the surface was
  // brought up to date before it was drawn).
  if (dc != g_echo) {
    stop_showing_bitmap(w);
    return;
  }
  const Rect shown{std::max(area.left, 0), std::max(area.top, 0),
                   std::min(area.right, w->mirrored_width),
                   std::min(area.bottom, w->mirrored_height)};
  if (shown.left >= shown.right || shown.top >= shown.bottom) return;
  if (filled != nullptr)
    w->pending.add_fill(shown, *filled & raster::colour_mask);  // the surface keeps no indices
  else
    w->pending.add(shown);
  present_when_due(w);
}

void drawn_nothing(Dc* dc) {
  if (dc->kind == Dc::Kind::window) {
    present_when_due(dc->window);
  } else if (g_mirroring != nullptr && dc->bitmap == g_mirroring->mirrored) {
    present_when_due(g_mirroring);
  }
}

void window_drawn(Dc* dc, const Rect& area) {
  if (area.left >= area.right || area.top >= area.bottom) return;
  Window* w = dc->window;
  // The surface now holds pixels of its own (a repaint from a bitmap shows it again).
  if (w->mirrored != nullptr) stop_showing_bitmap(w);
  w->dirty.add(area);
  present_when_due(w);
}

bool begin_echo(Dc* window, Dc* memory) {
  // Only a window context holds the window, only a memory context a bitmap.
  const Window* w = g_mirroring;
  if (w == nullptr || window == nullptr || memory == nullptr || window->window != w ||
      memory->bitmap != w->mirrored)
    return false;
  g_echo = memory;
  return true;
}

void end_echo() { g_echo = nullptr; }

void bitmap_recoloured(const Bitmap* bitmap) {
  Window* w = g_mirroring;
  if (w != nullptr && w->mirrored == bitmap) {
    w->pending.add(Rect{0, 0, w->mirrored_width, w->mirrored_height});
    present_when_due(w);
    return;
  }
  const auto& windows = made_windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Window* shown = windows[i].get();
    if (shown->repaint_source == bitmap && is_window(shown)) invalidate_rect(shown, nullptr);
  }
}

void forget_repaint_source(const Bitmap* bitmap) {
  if (bitmap != nullptr && g_mirroring != nullptr && g_mirroring->mirrored == bitmap)
    stop_showing_bitmap(g_mirroring);
  if (bitmap == nullptr) return;
  const auto& windows = made_windows();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    Window* w = windows[i].get();
    if (w->repaint_source != bitmap) continue;
    w->repaint_source = nullptr;
    if (is_window(w) && w->shown) the_backend().repainted_from(w->number, backend::Surface{});
  }
}

Dc* begin_paint(Window* w, PaintRecord& record) {
  if (!is_window(w)) {
    set_last_error(Error::invalid_window);
    return nullptr;
  }
  record = PaintRecord{};
  record.paint = w->update_pending ? w->update : Rect{};
  Dc* dc = new_dc(Dc::Kind::window, w);
  record.dc = dc;
  validate_rect(w, nullptr);
  return dc;
}

bool end_paint(Window* w, const PaintRecord& record) {
  (void)w;
  if (record.dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  free_dc(record.dc);
  return true;
}

Dc* create_compatible_dc(Dc* dc) {
  (void)dc;  // every context has the same 32-bit pixel format
  return new_dc(Dc::Kind::memory, nullptr);
}

bool delete_dc(Dc* dc) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  free_dc(dc);
  return true;
}

Bitmap* create_compatible_bitmap(Dc* dc, int width, int height) {
  (void)dc;
  return create_bitmap(width, height, 1, 32, nullptr);
}

Object* select_object(Dc* dc, Object* object) {
  if (dc == nullptr || object == nullptr) {
    set_last_error(Error::invalid_handle);
    return nullptr;
  }
  Object* old = nullptr;
  switch (object->kind) {
    case ObjectKind::brush:
      old = dc->brush;
      dc->brush = static_cast<Brush*>(object);
      break;
    case ObjectKind::pen:
      old = dc->pen;
      dc->pen = static_cast<Pen*>(object);
      break;
    case ObjectKind::font:
      old = dc->font;
      dc->font = object;
      break;
    case ObjectKind::bitmap: {
      auto* b = static_cast<Bitmap*>(object);
      // A bitmap lives in one memory context at a time, and never in a window's; the
      // stock one-pixel bitmap, which every memory context starts with, is in any
      // number of them, so that a context can always give back the bitmap it holds.
      if (dc->kind != Dc::Kind::memory || (b->selected_in > 0 && b != dc->bitmap && !b->stock)) {
        set_last_error(Error::invalid_argument);
        return nullptr;
      }
      old = dc->bitmap;
      dc->bitmap = b;
      break;
    }
    default:  // palettes go through select_palette
      set_last_error(Error::invalid_argument);
      return nullptr;
  }
  release(old);
  hold(object);
  ++counters().selected[static_cast<int>(object->kind)];
  return old;
}

bool bit_blt(Dc* target, int x, int y, int width, int height, Dc* source, int sx, int sy, Rop rop) {
  if (target == nullptr || source == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (rop != Rop::srccopy) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  ++counters().block_copies;
  const raster::Target from = target_of(source);
  const Placement to = placement_of(target);
  const Rect area =
      to.device(raster::copy(to.target, x + to.dx, y + to.dy, width, height, from, sx, sy));
  drawn(target, area);
  if (target->kind == Dc::Kind::window && source->kind == Dc::Kind::memory && !from.empty() &&
      is_window(target->window) && target->window->shown) {
    Window* w = target->window;
    w->repaint_source = source->bitmap;
    the_backend().repainted_from(
        w->number, backend::Surface{from.pixels, from.width, from.height, from.stride});
    // A copy of the whole surface from the same position of the bitmap: a repaint.
    const backend::Surface s = the_backend().surface(w->number);
    if (area.left == 0 && area.top == 0 && area.right == s.width && area.bottom == s.height &&
        std::int64_t{x} + target->origin.x == sx && std::int64_t{y} + target->origin.y == sy)
      show_bitmap(target->window, source->bitmap, s.width, s.height);
  }
  return true;
}

int get_device_caps(Dc* dc, DeviceCap cap) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return 0;
  }
  int w = 0, h = 0;
  the_backend().screen_size(w, h);
  switch (cap) {
    case DeviceCap::horz_res:
      return w;
    case DeviceCap::vert_res:
      return h;
    case DeviceCap::bits_pixel:
      return 32;
  }
  return 0;
}

Colour set_text_color(Dc* dc, Colour colour) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_colour;
  }
  ++counters().text_colour_sets;
  return std::exchange(dc->text_colour, colour);
}

Colour set_bk_color(Dc* dc, Colour colour) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_colour;
  }
  ++counters().background_colour_sets;
  return std::exchange(dc->bk_colour, colour);
}

BkMode set_bk_mode(Dc* dc, BkMode mode) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return BkMode::invalid;
  }
  if (mode != BkMode::transparent && mode != BkMode::opaque) {
    set_last_error(Error::invalid_argument);
    return BkMode::invalid;
  }
  return std::exchange(dc->bk_mode, mode);
}

unsigned set_text_align(Dc* dc, unsigned flags) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return invalid_text_align;
  }
  ++counters().text_align_sets;
  return std::exchange(dc->text_align, flags);
}

Palette* select_palette(Dc* dc, Palette* palette, bool force_background) {
  (void)force_background;
  if (dc == nullptr || palette == nullptr) {
    set_last_error(Error::invalid_handle);
    return nullptr;
  }
  ++counters().palette_selects;
  Palette* old = dc->palette;
  release(old);
  hold(palette);
  dc->palette = palette;
  return old;
}

// Every pixel is a direct colour, so a realised palette maps onto the screen exactly.
unsigned realize_palette(Dc* dc) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return 0;
  }
  ++counters().palette_realisations;
  return static_cast<unsigned>(dc->palette->entries.size());
}

bool update_colors(Dc* dc) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  return true;
}

std::uint32_t entry_colour(const Palette* palette, unsigned index) {
  const auto& entries = palette->entries;
  const PaletteEntry& e = index < entries.size() ? entries[index] : entries[0];
  if (e.flags & pc_explicit) return entry_pixel(system_palette_entry(e.red | (e.green << 8)));
  return entry_pixel(e);
}

std::uint32_t resolve_explicit(Dc* dc, Colour colour) {
  return entry_colour(dc->palette, colour & 0xFFFFu);
}

std::uint32_t resolve_colour(Dc* dc, Colour colour) {
  return pixel_of(dc, colour) & raster::colour_mask;
}

namespace {
// The colour a one-colour brush fills with: a solid brush's own, a uniform pattern's
// text or background colour, as its bits choose.
Colour fill_colour(const Dc* dc, const Brush* brush) {
  return brush->style == Brush::Style::solid ? brush->colour
         : brush->rows[0] != 0               ? dc->bk_colour
                                             : dc->text_colour;
}
}  // namespace

bool fills_with_zero(Dc* dc, Brush* brush) {
  if (dc == nullptr || brush == nullptr || dc->kind != Dc::Kind::memory) return false;
  if (brush->style != Brush::Style::solid && !brush->uniform) return false;
  return pixel_of(dc, fill_colour(dc, brush)) == 0;
}

bool fill_rect(Dc* dc, const Rect& rect, Brush* brush) {
  if (dc == nullptr || brush == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  const Placement p = placement_of(dc);
  const raster::Target& t = p.target;
  if (t.empty()) return true;
  // Moved to the target's pixels in 64 bits and clamped to just outside it, which
  // leaves what is visible as it is.
  auto moved = [](int v, std::int64_t d, int size) {
    return static_cast<int>(std::clamp<std::int64_t>(v + d, -1, std::int64_t{size} + 1));
  };
  Rect area{moved(rect.left, p.dx, t.width), moved(rect.top, p.dy, t.height),
            moved(rect.right, p.dx, t.width), moved(rect.bottom, p.dy, t.height)};
  if (brush->style == Brush::Style::null || !raster::clip(t, area)) return true;
  if (brush->style == Brush::Style::solid || brush->uniform) {
    // One colour: for a uniform pattern, that of its bits.
    const std::uint32_t pixel = pixel_of(dc, fill_colour(dc, brush));
    raster::fill_solid(t, area, pixel);
    drawn_filled(dc, p.device(area), pixel);
    return true;
  }
  raster::fill_pattern(t, area, brush->rows, pixel_of(dc, dc->text_colour),
                       pixel_of(dc, dc->bk_colour));
  drawn(dc, p.device(area));
  return true;
}

bool set_viewport_org(Dc* dc, int x, int y, Point* previous) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (previous != nullptr) *previous = dc->origin;
  dc->origin = Point{x, y};
  return true;
}

ClipKind intersect_clip_rect(Dc* dc, const Rect& rect) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return ClipKind::invalid;
  }
  auto device = [](int v, int d) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{v} + d, INT_MIN, INT_MAX));
  };
  Rect r{device(rect.left, dc->origin.x), device(rect.top, dc->origin.y),
         device(rect.right, dc->origin.x), device(rect.bottom, dc->origin.y)};
  if (dc->clipped) {
    r.left = std::max(r.left, dc->clip.left);
    r.top = std::max(r.top, dc->clip.top);
    r.right = std::min(r.right, dc->clip.right);
    r.bottom = std::min(r.bottom, dc->clip.bottom);
  }
  if (r.left >= r.right || r.top >= r.bottom) r = Rect{};
  dc->clip = r;
  dc->clipped = true;
  return r.left < r.right ? ClipKind::rectangle : ClipKind::empty;
}

bool reset_clip(Dc* dc) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  dc->clipped = false;
  dc->clip = Rect{};
  return true;
}

Rop2 set_rop2(Dc* dc, Rop2 mode) {
  if (dc == nullptr) {
    set_last_error(Error::invalid_handle);
    return Rop2::invalid;
  }
  if (mode != Rop2::copy_pen && mode != Rop2::xor_pen) {
    set_last_error(Error::invalid_argument);
    return Rop2::invalid;
  }
  return std::exchange(dc->rop2, mode);
}

}  // namespace plat
