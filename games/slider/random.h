// Where the game's random draws come from: the standard library's generator, seeded
// from the clock at start. A test puts a source of its own in its place to make the
// title's blinking and the scrambles repeatable.
#pragma once

namespace slider {

using DrawSource = int (*)();  // returns a number 0 to RAND_MAX
extern DrawSource drawsource;

inline int randomdraw() { return drawsource(); }

}  // namespace slider
