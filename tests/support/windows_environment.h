// setenv and unsetenv, which the tests use to give the library its settings, for
// Windows' C runtime (which has _putenv_s instead). Included first in every test
// source of a Windows build (tests/CMakeLists.txt).
#pragma once

#ifdef __cplusplus
#include <cstdlib>
#else
#include <stdlib.h>
#endif

static inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != NULL) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

static inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
