// The backends' few operating-system calls on files, behind one interface: opening a
// path from a setting (a file, a FIFO or, on Windows, a named pipe \\.\pipe\NAME) as a
// descriptor that child processes do not inherit, reading and writing it, and telling
// what it is. files_posix.cpp has them for Linux, files_windows.cpp for Windows.
#pragma once

#include <cstddef>

namespace plat::port {

// How a path is opened: for reading, or for writing (made or emptied first).
enum class Open { read, write };

// A descriptor of the path, or -1 with errno set. An interrupted blocking open (a FIFO
// with no other end yet) is retried.
int open_path(const char* path, Open how);
// A second descriptor of the same open file, or -1 with errno set.
int duplicate(int fd);
// Bytes read (0 at the end), or -1 with errno set; retried when a signal interrupts.
long read_some(int fd, char* into, std::size_t size);
// Bytes written, or -1 with errno set (EPIPE when the reader has gone).
long write_some(int fd, const char* from, std::size_t size);
void close_descriptor(int fd);
bool is_directory(int fd);
// The standard output (1) or error (2) when the path names the file it writes to
// ("-" names the standard output), or -1.
int standard_stream_named(const char* path);
// Writing to a pipe whose reader has gone fails with EPIPE instead of ending the
// program.
void ignore_broken_pipe();

}  // namespace plat::port
