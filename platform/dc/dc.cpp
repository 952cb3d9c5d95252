// Device contexts: window and memory contexts, object selection, colours, block copy,
// fills, and the presentation of what was drawn into the window.
#include "platform/dc.h"

#include <algorithm>
#include <new>
#include <utility>

#include "internal.h"
#include "platform/objects.h"
#include "raster/raster.h"

namespace plat {

namespace {

// The bitmap that the window was last repainted from, as the backend knows it.
const Bitmap* g_repaint_source = nullptr;

template <typename T>
T* stock(Stock s) {
  return static_cast<T*>(get_stock_object(s));
}

Bitmap* stock_bitmap() {
  static Bitmap one_pixel(1, 1, 1, true);
  return &one_pixel;
}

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

void DirtyList::add(const Rect& r) {
  backend::Area a{r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < count_; ++i) {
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

raster::Target target_of(Dc* dc) {
  if (dc == nullptr) return {};
  if (dc->kind == Dc::Kind::window) {
    Window* w = dc->window;
    if (!is_window(w) || !w->shown) return {};
    const backend::Surface s = the_backend().surface();
    return raster::Target{s.pixels, s.width, s.height, s.stride};
  }
  Bitmap* b = dc->bitmap;
  if (b == nullptr || b->bits_per_pixel != 32) return {};
  return raster::Target{b->pixels.data(), b->width, b->height, b->width};
}

void present_window(Window* w) {
  if (w->dirty.empty()) return;
  the_backend().present(w->dirty.areas());
  w->dirty.clear();
  w->last_present_us = the_backend().now_us();
}

void drawn(Dc* dc, const Rect& area) {
  if (dc->kind != Dc::Kind::window || area.left >= area.right || area.top >= area.bottom) return;
  Window* w = dc->window;
  w->dirty.add(area);
  // Strokes reach the screen within a display frame even while the program computes.
  if (the_backend().now_us() - w->last_present_us >= 16000) present_window(w);
}

void forget_repaint_source(const Bitmap* bitmap) {
  if (bitmap != nullptr && bitmap == g_repaint_source) {
    g_repaint_source = nullptr;
    the_backend().repainted_from(backend::Surface{});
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
      // A bitmap lives in one memory context at a time, and never in a window's.
      if (dc->kind != Dc::Kind::memory || (b->selected_in > 0 && b != dc->bitmap)) {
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

bool bit_blt(Dc* target, int x, int y, int width, int height, Dc* source, int sx, int sy,
             Rop rop) {
  if (target == nullptr || source == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  if (rop != Rop::srccopy) {
    set_last_error(Error::invalid_argument);
    return false;
  }
  const raster::Target from = target_of(source);
  const Rect area = raster::copy(target_of(target), x, y, width, height, from, sx, sy);
  drawn(target, area);
  if (target->kind == Dc::Kind::window && source->kind == Dc::Kind::memory && !from.empty()) {
    g_repaint_source = source->bitmap;
    the_backend().repainted_from(backend::Surface{from.pixels, from.width, from.height, from.stride});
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
    case DeviceCap::horz_res: return w;
    case DeviceCap::vert_res: return h;
    case DeviceCap::bits_pixel: return 32;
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

std::uint32_t resolve_colour(Dc* dc, Colour colour) {
  if (!is_palette_index(colour)) return colour & 0x00FFFFFFu;
  const auto& entries = dc->palette->entries;
  const unsigned index = colour & 0xFFFFu;
  const PaletteEntry& e = index < entries.size() ? entries[index] : entries[0];
  if (e.flags & pc_explicit) return entry_pixel(system_palette_entry(e.red | (e.green << 8)));
  return entry_pixel(e);
}

bool fill_rect(Dc* dc, const Rect& rect, Brush* brush) {
  if (dc == nullptr || brush == nullptr) {
    set_last_error(Error::invalid_handle);
    return false;
  }
  const raster::Target t = target_of(dc);
  Rect area = rect;
  if (brush->style == Brush::Style::null || !raster::clip(t, area)) return true;
  if (brush->style == Brush::Style::solid)
    raster::fill_solid(t, area, resolve_colour(dc, brush->colour));
  else
    raster::fill_pattern(t, area, brush->rows, resolve_colour(dc, dc->text_colour),
                         resolve_colour(dc, dc->bk_colour));
  drawn(dc, area);
  return true;
}

}  // namespace plat
