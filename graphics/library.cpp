// The library's one object. Its initial state is static data, built by the compiler;
// graphdefaults (window_open.cpp) resets its drawing state, and the KeyBuffer's storage
// is made before main (input_keys.cpp).
#include "library.h"

#include <type_traits>

namespace bgi {

constinit Library lib;

// Nothing of it is destroyed at exit: what runs then (the KeyBuffer's release, a window
// that goes with the program) still finds it whole.
static_assert(std::is_trivially_destructible_v<Library>);

}  // namespace bgi
