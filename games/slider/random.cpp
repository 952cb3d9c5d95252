/*
 * Points drawsource at std::rand until other code assigns another function.
 */
#include "random.h"

#include <cstdlib>

namespace slider {

DrawSource drawsource = [] { return std::rand(); };

}  // namespace slider
