// The SDL backend as a module: its one exported symbol makes the backend for the
// table's entry that loads it (module_posix.cpp). The caller owns what it returns.
#include "backend.h"

extern "C" __attribute__((visibility("default"))) plat::backend::Backend* chalk_backend_sdl_make() {
  return plat::backend::make_sdl().release();
}
