// The table of backends, made from those this build has (backend_list.h, which the
// build makes from the list of backends; a module's entry loads it), and the choice
// among them.
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.h"

namespace plat::backend {

namespace {
const Entry entries[] = {
#define BGI_BACKEND(name, slow_start) {#name, make_##name, slow_start},
#define BGI_BACKEND_MODULE(name, slow_start) {#name, [] { return load_module(#name); }, slow_start},
#include "backend_list.h"
#undef BGI_BACKEND
#undef BGI_BACKEND_MODULE
};
static_assert(sizeof entries > 0, "a build needs at least one backend");
}  // namespace

std::span<const Entry> table() { return entries; }

std::unique_ptr<Backend> make_selected() { return selected().make(); }

const Entry& selected() {
  const char* name = std::getenv("BGI_BACKEND");
  // Unset and empty both take the first entry, so the array's order sets the default: with sdl and
  // headless built in, sdl wins.
  if (name == nullptr || *name == '\0') return entries[0];
  for (const Entry& e : entries)
    if (std::strcmp(e.name, name) == 0) return e;
  std::string names;
  // The separator is empty only before the first name, giving for example "sdl, headless".
  for (const Entry& e : entries) names += std::string(names.empty() ? "" : ", ") + e.name;
  bad_setting("BGI_BACKEND=%s: no such backend in this build (it has: %s)", name, names.c_str());
}

}  // namespace plat::backend
