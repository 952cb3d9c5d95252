// The program's own clock on Windows (see program_clock.h): a program's clock calls go
// to the C runtime's DLL, bound by name at load time, where a library cannot stand in
// for them; they keep the real clock (docs/settings.md).
#include "program_clock.h"

namespace plat::backend::program_clock {

void attach(Source&) {}
void detach() {}
void publish() {}

}  // namespace plat::backend::program_clock
