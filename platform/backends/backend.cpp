// The table of backends and the choice among them.
#include "platform/backends/backend.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plat::backend {

namespace {
const Entry entries[] = {
    {"sdl", make_sdl},
    {"headless", make_headless},
};
}  // namespace

std::span<const Entry> table() { return entries; }

std::unique_ptr<Backend> make_selected() {
  const char* name = std::getenv("BGI_BACKEND");
  if (name == nullptr || *name == '\0') return entries[0].make();
  for (const Entry& e : entries)
    if (std::strcmp(e.name, name) == 0) return e.make();
  std::string names;
  for (const Entry& e : entries) names += std::string(names.empty() ? "" : ", ") + e.name;
  bad_setting("BGI_BACKEND=%s: unknown backend (known: %s)", name, names.c_str());
}

void bad_setting(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::exit(2);
}

}  // namespace plat::backend
