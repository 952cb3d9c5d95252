// The memory-model words of classic DOS programs: far, near and huge pointers are
// plain pointers here, so the words are accepted and mean nothing. dos.h and alloc.h
// bring them in; a program that uses them as names of its own includes neither (or
// undefines them after).
#pragma once

#ifndef far
#define far
#endif
#ifndef near
#define near
#endif
#ifndef huge
#define huge
#endif
