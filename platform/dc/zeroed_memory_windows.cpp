// Zeroed memory on Windows: a large block is reserved and committed by VirtualAlloc,
// whose pages the system zeroes and backs as they are touched; a small one comes from
// calloc.
#include <windows.h>

#include <cstdlib>

#include "platform/zeroed_memory.h"

namespace plat {

namespace {
// From this size on a block is the system's own: a 640 by 480 page, not a glyph.
constexpr std::size_t mapped_from = std::size_t{256} << 10;
}  // namespace

void* zeroed_allocate(std::size_t bytes) {
  if (bytes < mapped_from) return std::calloc(1, bytes == 0 ? 1 : bytes);
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void zeroed_free(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < mapped_from)
    std::free(block);
  else
    VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace plat
