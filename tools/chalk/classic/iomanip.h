// <iomanip.h> as the classic C++ compilers had it, for chalk's classic mode: the
// standard <iomanip>, with its manipulators and the names of <iostream.h> unqualified.
#pragma once

#include <iomanip>

#include "iostream.h"

using std::resetiosflags;
using std::setbase;
using std::setfill;
using std::setiosflags;
using std::setprecision;
using std::setw;
