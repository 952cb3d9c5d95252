// State shared by the platform's own sources (not for the library): the window, the
// device contexts, and the hooks between the queue, timers and drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "platform/dc.h"
#include "platform/objects.h"
#include "platform/types.h"
#include "platform/window.h"
#include "raster/raster.h"

namespace plat {

// Makes an object on the heap; out of memory is an error of the call, not a crash.
template <typename T, typename... Args>
T* allocate(Args&&... args) {
  try {
    return new T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    set_last_error(Error::out_of_memory);
    return nullptr;
  }
}

// The backend, chosen from BGI_BACKEND at first use and kept until the program ends.
backend::Backend& make_backend();
extern backend::Backend* g_backend;
inline backend::Backend& the_backend() {
  return g_backend != nullptr ? *g_backend : make_backend();
}

// The queue's receiver of backend events.
backend::EventSink& event_sink();

// The keyboard's state takes each backend event as it arrives (key_state.cpp).
void key_state_event(const backend::Event& event);

// Areas of the window surface drawn since the last present, merged into their
// bounding box when there are more than the list holds. Its room is made when the
// window is (allocate) and given back when the window goes (release): a window that
// is gone keeps none, and a list without room keeps nothing.
class DirtyList {
 public:
  static constexpr int capacity = 32;
  bool allocate() {
    areas_.reset(new (std::nothrow) backend::Area[capacity]);
    return areas_ != nullptr;
  }
  void release() {
    areas_.reset();
    count_ = 0;
  }
  void add(const Rect& r) {
    if (!areas_) return;
    // A figure drawn again where the last one was (the common case) at once.
    if (count_ > 0) {
      const backend::Area& b = areas_[count_ - 1];
      if (r.left >= b.left && r.top >= b.top && r.right <= b.right && r.bottom <= b.bottom) return;
    }
    add_new(r);
  }
  // Adds an area to a list that has room, as it is (no look for one that holds it).
  void append(const Rect& r) {
    if (!areas_) return;
    if (count_ == capacity) {
      add(r);
      return;
    }
    areas_[count_++] = backend::Area{r.left, r.top, r.right, r.bottom};
  }
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::span<const backend::Area> areas() const {
    return {areas_.get(), static_cast<std::size_t>(count_)};
  }

 private:
  void add_new(const Rect& r);
  std::unique_ptr<backend::Area[]> areas_;
  int count_ = 0;
};

// The areas of the bitmap a window shows that echoes have drawn since the surface was
// last brought up to date with it, in the order drawn. Each is copied from the bitmap,
// except a solid fill, which is filled again (writing half the bytes that a copy
// moves): so an area kept after a fill that overlaps it must stay after it, and an area
// that a later fill or copy covers whole is left out. Too many merge into their bounding box, to
// be copied.
class PendingList {
 public:
  static constexpr int capacity = 32;
  struct Entry {
    Rect area;
    bool filled = false;
    std::uint32_t pixel = 0;
  };
  // Room as the DirtyList's: made with the window, given back when it goes.
  bool allocate() {
    entries_.reset(new (std::nothrow) Entry[capacity]);
    return entries_ != nullptr;
  }
  void release() {
    entries_.reset();
    count_ = 0;
  }
  void add(const Rect& r) {
    if (!entries_) return;
    // A figure drawn again where the last copied one was (the common case) at once.
    if (count_ > 0 && !entries_[count_ - 1].filled && inside(r, entries_[count_ - 1].area)) return;
    add_new(Entry{r, false, 0});
  }
  void add_fill(const Rect& r, std::uint32_t pixel);
  void clear() { count_ = 0; }
  bool empty() const { return count_ == 0; }
  std::span<const Entry> entries() const {
    return {entries_.get(), static_cast<std::size_t>(count_)};
  }

 private:
  static bool inside(const Rect& a, const Rect& b) {
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
  }
  void add_new(const Entry& e);
  std::unique_ptr<Entry[]> entries_;
  int count_ = 0;
};

class Window {
 public:
  int number = 0;  // the backend's number of the window: the order it was made in, from 0
  std::string class_name;
  std::string title;
  WindowProc proc = nullptr;
  int x = 0, y = 0;
  int client_width = 0, client_height = 0;
  bool shown = false;
  bool destroyed = false;
  bool update_pending = false;                // the update region is not empty
  Rect update;                                // its bounding rectangle
  int surface_width = 0, surface_height = 0;  // the client size the backend reports now
  DirtyList dirty;
  std::int64_t last_present_us = 0;
  // The memory bitmap that the surface shows one to one (see show_bitmap), the
  // surface's size when it began to, and the areas of the bitmap drawn since then that
  // the surface has not been brought up to date with.
  const Bitmap* mirrored = nullptr;
  int mirrored_width = 0, mirrored_height = 0;
  PendingList pending;
  // The bitmap the window was last repainted from (the source of the last block copy
  // into it), which the backend was told of.
  const Bitmap* repaint_source = nullptr;
};

class Dc {
 public:
  enum class Kind { window, memory };
  Kind kind = Kind::memory;
  Window* window = nullptr;  // window contexts
  Bitmap* bitmap = nullptr;  // memory contexts (the stock 1 by 1 bitmap until one is selected)
  Brush* brush = nullptr;
  Pen* pen = nullptr;
  Object* font = nullptr;
  Palette* palette = nullptr;
  Colour text_colour = rgb(0, 0, 0);
  Colour bk_colour = rgb(255, 255, 255);
  BkMode bk_mode = BkMode::opaque;
  unsigned text_align = 0;
  Point origin;          // logical (0, 0) is this device pixel
  bool clipped = false;  // nothing is drawn outside `clip` (device coordinates)
  Rect clip;
  Rop2 rop2 = Rop2::copy_pen;
};

// The window whose surface shows a bitmap one to one (Window::mirrored), if any, and
// the memory context whose figures echo into it now (between begin_echo and end_echo).
extern Window* g_mirroring;
extern const Dc* g_echo;

// The whole of a 32-bit bitmap as the rasterizer's target: indexed when the bitmap is
// bound to a palette.
inline raster::Target bitmap_target(Bitmap* b) {
  static_assert(max_bound_entries == raster::max_indices);
  raster::Target t{b->pixels.data(), b->width, b->height, b->width};
  if (const BoundEntries* bound = b->bound.get(); bound != nullptr) {
    t.index_pixels = bound->pixels;
    t.index_count = bound->count;
  }
  return t;
}

// The pixels a context draws into now (empty for a window that is minimised, hidden or
// gone, or a memory context without a 32-bit bitmap). Whoever uses the pixels of a
// window's surface, or of the bitmap it shows other than by an echo, gets them brought
// up to date with the echoes first.
raster::Target target_of_any(Dc* dc);
inline raster::Target target_of(Dc* dc) {
  // The common case at once: a memory context's own bitmap, no window concerned.
  if (dc != nullptr && dc->kind == Dc::Kind::memory) {
    Bitmap* b = dc->bitmap;
    if (b != nullptr && b->bits_per_pixel == 32 &&
        (g_mirroring == nullptr || b != g_mirroring->mirrored || dc == g_echo))
      return bitmap_target(b);
  }
  return target_of_any(dc);
}

// The colour of entry `index` of a palette (0x00RRGGBB): a plain entry's own, an
// explicit entry's through the system palette, entry 0's for an index past the end.
std::uint32_t entry_colour(const Palette* palette, unsigned index);

// The pixel of a colour reference in a context, as resolve_colour gives it: a direct
// colour and a plain palette entry at once, an explicit entry through the system
// palette; into a bitmap bound to the context's palette, an entry that it keeps track
// of as its pixel value there (its colour and index).
std::uint32_t resolve_explicit(Dc* dc, Colour colour);
inline std::uint32_t pixel_of(Dc* dc, Colour colour) {
  if (!is_palette_index(colour)) return colour & 0x00FFFFFFu;
  const unsigned index = colour & 0xFFFFu;
  if (dc->kind == Dc::Kind::memory) {  // (which always holds a bitmap)
    const BoundEntries* bound = dc->bitmap->bound.get();
    if (bound != nullptr && bound->palette == dc->palette &&
        index - bound->first < static_cast<unsigned>(bound->count))
      return bound->pixels[index - bound->first];
  }
  const std::vector<PaletteEntry>& entries = dc->palette->entries;
  if (index < entries.size() && (entries[index].flags & pc_explicit) == 0) {
    const PaletteEntry& e = entries[index];
    return rgb(e.red, e.green, e.blue);
  }
  return resolve_explicit(dc, colour);
}

// Where a context's drawing lands: the part of its pixels inside its clip rectangle
// (all of them without one), and the offset from logical coordinates to that part.
struct Placement {
  raster::Target target;
  std::int64_t dx = 0, dy = 0;
  // An area written into `target`, in device coordinates (for drawn()).
  Rect device(const Rect& r) const {
    return Rect{r.left + target.x, r.top + target.y, r.right + target.x, r.bottom + target.y};
  }
};
Placement clipped_placement(Dc* dc, const raster::Target& all);
inline Placement placement_of(Dc* dc) {
  const raster::Target all = target_of(dc);
  if (all.empty()) return Placement{};
  // No clip: the whole target at the origin (nothing to work out, the common case).
  if (!dc->clipped) return Placement{all, dc->origin.x, dc->origin.y};
  return clipped_placement(dc, all);
}

// Called after a figure has drawn `area` (already clipped) into a context: a window
// context records it for presentation and presents when 16 ms have passed; so does an
// echo into the window; anything else drawn into the bitmap a window shows stops it
// showing the bitmap.
void window_drawn(Dc* dc, const Rect& area);
void bitmap_drawn(Dc* dc, const Rect& area, const std::uint32_t* filled = nullptr);
inline void drawn(Dc* dc, const Rect& area) {
  if (dc->kind == Dc::Kind::memory) {
    // Drawing into a bitmap concerns a window only while its surface shows the bitmap.
    if (g_mirroring != nullptr && dc->bitmap == g_mirroring->mirrored) bitmap_drawn(dc, area);
    return;
  }
  window_drawn(dc, area);
}
// Called after a drawing call into a context changed no pixel: nothing is recorded,
// but what was drawn before still reaches the screen within 16 ms.
void drawn_nothing(Dc* dc);
// The same for an area filled with one pixel value, which an echo fills again.
inline void drawn_filled(Dc* dc, const Rect& area, std::uint32_t pixel) {
  if (dc->kind == Dc::Kind::memory) {
    if (g_mirroring != nullptr && dc->bitmap == g_mirroring->mirrored)
      bitmap_drawn(dc, area, &pixel);
    return;
  }
  window_drawn(dc, area);
}

// Presents what was drawn into the window since the last present, bringing the
// surface up to date with the bitmap it shows first.
void present_window(Window* window);

// The surface shows `bitmap` one to one: a block copy has just put the whole of the
// bitmap's first width by height pixels (the surface's size) onto the surface at the
// same position. From now on what is drawn into the bitmap is recorded as pending for
// the surface, which is brought up to date with it at each present and whenever its
// pixels are used (drawn into or read).
void show_bitmap(Window* window, const Bitmap* bitmap, int width, int height);

// Copies the pending areas of the bitmap the surface shows onto the surface, to be
// presented with the rest of what was drawn.
void bring_up_to_date(Window* window);

// The surface no longer shows a bitmap one to one (it was exposed, resized, minimised,
// closed or drawn into): what was pending for it is dropped.
void stop_showing_bitmap(Window* window);

// Every window made, in the order it was made (its number is its place): those
// destroyed too, marked. Index it rather than iterate over it where a window may be
// made meanwhile.
const std::vector<std::unique_ptr<Window>>& made_windows();
// The shown, live window of a number, or nullptr.
Window* window_of_number(int number);

// Timer bookkeeping for the queue.
std::int64_t next_timer_due();                       // backend::no_deadline when no timer runs
bool take_due_timer(Message& message, bool remove);  // makes a timer message when one is due
void kill_timers_of(Window* window);

// The system palette's entry `index` (what an explicit palette entry refers to).
struct PaletteEntry;
PaletteEntry system_palette_entry(unsigned index);

// A bitmap is going away: the backend must forget it as a repaint source.
void forget_repaint_source(const Bitmap* bitmap);

// A bitmap's pixels changed colour outside any figure (its palette animated): a window
// whose surface shows it is brought up to date with all of it at the next present; one
// that was last repainted from it but shows it no longer one to one is invalidated
// whole, for its next paint.
void bitmap_recoloured(const Bitmap* bitmap);

// Live palette entries' part in the objects' lives (live_palette.cpp). Before entries
// start..start + count - 1 of a palette are replaced without animation, the pixels
// drawn in them in its bound bitmaps become direct colours; after any of its entries
// changed, its bound bitmaps take the entries' new pixel values for what they draw
// next. A bitmap deleted leaves its palette's list; a palette deleted lets its bitmaps
// go (their pixels become direct colours).
void let_go_of_entries(Palette* palette, unsigned start, unsigned count);
void refresh_bound_entries(Palette* palette);
void bitmap_deleted(Bitmap* bitmap);
void palette_deleted(Palette* palette);

// Whether entries start..start + count - 1 can be replaced in a palette from `entries`
// (set_palette_entries' and animate_palette's checks); records the error when not.
bool entries_replaceable(const Palette* palette, unsigned start, unsigned count,
                         const PaletteEntry* entries);

}  // namespace plat
