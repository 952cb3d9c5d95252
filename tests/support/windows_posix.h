// The few POSIX calls the tests use, for Windows' C runtime: setenv and unsetenv (which
// give the library its settings; the runtime has _putenv_s), and mkdtemp (a folder of
// a test's own). Included first in every test source of a Windows build
// (tests/CMakeLists.txt).
#pragma once

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

static inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != NULL) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

static inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

// The pattern's last six X become characters that make a new folder's name.
static inline char* mkdtemp(char* pattern) {
  const size_t size = strlen(pattern) + 1;
  if (_mktemp_s(pattern, size) != 0 || _mkdir(pattern) != 0) return NULL;
  return pattern;
}
