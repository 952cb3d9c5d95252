// Several windows: the slot of each window's state, the current window that drawing
// and queries go to (setcurrentwindow, getcurrentwindow), the slot that each window
// message is handled in, and the choice of another current window when the current one
// closes while others stay open.
#include "graphics.h"
#include "window.h"

namespace bgi {

WindowSlot* slotof(plat::Window* w) {
  if (w == nullptr) return nullptr;
  for (WindowSlot& slot : lib.slots)
    if (slot.window.window == w) return &slot;
  return nullptr;
}

bool slotopen(const WindowSlot& slot) { return plat::is_window(slot.window.window); }

void choose(WindowSlot* slot) {
  lib.cur = lib.chosen = slot;
  if (slotopen(*slot)) plat::set_active_window(slot->window.window);
}

bool otherwindowopen(const WindowSlot& slot) {
  for (const WindowSlot& other : lib.slots)
    if (&other != &slot && slotopen(other)) return true;
  return false;
}

void chooseanotherwindow(const WindowSlot* closing) {
  if (lib.chosen != closing && slotopen(*lib.chosen)) return;
  WindowSlot* latest = nullptr;
  for (WindowSlot& slot : lib.slots)
    if (&slot != closing && slotopen(slot) &&
        (latest == nullptr || slot.opening.windownumber > latest->opening.windownumber))
      latest = &slot;
  if (latest != nullptr) choose(latest);
}

WindowSlot* freeslot() {
  if (!slotopen(*lib.cur)) return lib.cur;
  for (WindowSlot& slot : lib.slots)
    if (!slotopen(slot)) return &slot;
  return nullptr;
}

WindowSlot* slotnumbered(int number) {
  if (number < 0) return nullptr;
  for (WindowSlot& slot : lib.slots)
    if (slot.opening.windownumber == number && slotopen(slot)) return &slot;
  return nullptr;
}

MessageSlot::MessageSlot(plat::Window* w) : previous(lib.cur) {
  ++lib.messagedepth;
  if (WindowSlot* slot = slotof(w)) lib.cur = slot;
}

MessageSlot::~MessageSlot() {
  --lib.messagedepth;
  lib.cur = lib.messagedepth == 0 ? lib.chosen : previous;
}

}  // namespace bgi

using namespace bgi;

int getcurrentwindow() { return lib.chosen->opening.windownumber; }

void setcurrentwindow(int which) {
  WindowSlot* slot = slotnumbered(which);
  if (slot == nullptr) {
    lib.grapherror = grInvalidDeviceNum;
    return;
  }
  choose(slot);
}
