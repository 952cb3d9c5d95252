// The step the PenCache and the FontCache share: the object kept for `key` moves to the
// front of the cache and, unless it is already `current`, becomes current and is
// selected into the window DC, then the page DC. A key not kept yet gets make(): the
// new object becomes current and is selected before the cache keeps it, so the least
// recently used object that it replaces, when the cache is full, is never in use when
// it is deleted. An object that could not be made leaves the cache as it stands and
// gives false: the figure or text that needed it draws nothing (grNoLoadMem).
#pragma once

#include "mru_list.h"
#include "platform/platform.h"
#include "window.h"

namespace bgi {

template <typename Key, typename Handle, int capacity, typename Make>
bool selectcached(MruList<Key, Handle, capacity>& cache, const Key& key, Handle*& current,
                  Make&& make) {
  const auto use = [&current](Handle* object) {
    current = object;
    applyboth([object](plat::Dc* dc) { plat::select_object(dc, object); });
  };
  if (const auto* kept = cache.find(key)) {
    if (kept->handle != current) use(kept->handle);
    return true;
  }
  Handle* made = make();
  if (made == nullptr) return false;
  use(made);
  cache.keep(key, made, [](Handle* old) { plat::delete_object(old); });
  return true;
}

}  // namespace bgi
