// <iostream.h> as the classic C++ compilers had it, for chalk's classic mode: the
// standard <iostream>, with the names that a classic program uses unqualified.
#pragma once

#include <iostream>

using std::cerr;
using std::cin;
using std::clog;
using std::cout;
using std::dec;
using std::endl;
using std::ends;
using std::flush;
using std::hex;
using std::ios;
using std::iostream;
using std::istream;
using std::oct;
using std::ostream;
using std::streambuf;
using std::ws;
