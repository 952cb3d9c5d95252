// The library's one object. Its initial state is static data, built by the compiler;
// graphdefaults (window_open.cpp) resets its drawing state, and the KeyBuffer's storage
// is made before main (input_keys.cpp).
#include "library.h"

namespace bgi {

constinit Library lib;

}  // namespace bgi
