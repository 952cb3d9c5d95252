// <fstream.h> as the classic C++ compilers had it, for chalk's classic mode: the
// standard <fstream>, with its classes and those of <iostream.h> unqualified.
#pragma once

#include <fstream>

#include "iostream.h"

using std::filebuf;
using std::fstream;
using std::ifstream;
using std::ofstream;
