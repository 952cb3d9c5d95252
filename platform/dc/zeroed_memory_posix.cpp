// Zeroed memory on POSIX systems: a large block is an anonymous mapping of its own,
// which the kernel backs with zeroed pages (huge ones where it can) as they are
// touched; a small one comes from calloc. On the web, whose mappings are the heap
// itself, calloc serves all sizes.
#include <cstdlib>

#include "platform/zeroed_memory.h"

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

namespace plat {

#ifdef __EMSCRIPTEN__

void* zeroed_allocate(std::size_t bytes) { return std::calloc(1, bytes == 0 ? 1 : bytes); }

void zeroed_free(void* block, std::size_t) { std::free(block); }

#else

namespace {
// From this size on a block is mapped: a 640 by 480 page, not a glyph or a pattern.
constexpr std::size_t mapped_from = std::size_t{256} << 10;
}  // namespace

void* zeroed_allocate(std::size_t bytes) {
  if (bytes < mapped_from) return std::calloc(1, bytes == 0 ? 1 : bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  // Backed by huge pages where the system has them: a page's rows are reached in 2 MB
  // steps (one fault each, reads from the one zero huge page) instead of a fault every
  // 4 KB, which was a sixth of a small headless run. A page still takes memory only
  // where it is drawn, in those steps. Without huge pages this asks nothing.
  madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void zeroed_free(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < mapped_from)
    std::free(block);
  else
    munmap(block, bytes);
}

#endif

}  // namespace plat
