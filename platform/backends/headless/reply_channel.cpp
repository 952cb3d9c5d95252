// The headless backend's reply channel: where BGI_REPLY points, each line written in
// one piece, and the exit status replied by a handler that runs however the program
// ends (see reply_channel.h).
#include "reply_channel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "backend.h"
#include "port/files.h"
#include "port/program_end.h"

namespace plat::backend::reply_channel {
namespace {

struct Channel {
  int fd = -1;
  // The standard stream whose file the channel shares, flushed before each line so
  // that the lines come after what the program printed; null for a file of its own.
  std::FILE* stream = nullptr;
  std::string path;
};

Channel channel;

void close_channel() {
  const int fd = channel.fd;
  channel.fd = -1;
  channel.stream = nullptr;
  if (fd >= 0) port::close_descriptor(fd);
}

Channel open_path(const char* path) {
  Channel opened;
  opened.path = path;
  if (const int standard = port::standard_stream_named(path); standard >= 0) {
    // A descriptor of its own on the stream's open file: the lines follow the program's
    // output at its offset, and stay on that file if the program moves its stream.
    opened.fd = port::duplicate(standard);
    if (opened.fd < 0) {
      bad_setting("BGI_REPLY=%s: cannot write to the standard %s: %s", path,
                  standard == 1 ? "output" : "error", std::strerror(errno));
    }
    opened.stream = standard == 1 ? stdout : stderr;
    return opened;
  }
  opened.fd = port::open_path(path, port::Open::write);
  if (opened.fd < 0) bad_setting("BGI_REPLY=%s: cannot open: %s", path, std::strerror(errno));
  return opened;
}

// Writes the text to the channel: 0, or the error that stopped it.
int send(std::string_view text) {
  if (channel.stream) {
    errno = 0;
    if (std::fflush(channel.stream) != 0) return errno ? errno : EIO;
  }
  while (!text.empty()) {
    const long n = port::write_some(channel.fd, text.data(), text.size());
    if (n < 0) return errno;
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Sends one line; true when it was written or the reader has gone, false (with the
// reason on stderr) when it cannot be written. The channel is closed after a failure.
bool send_line(std::string_view line) {
  const int error = send(line);
  if (error == 0) return true;
  close_channel();
  if (error == EPIPE) return true;  // nobody listens any more: nobody to mislead either
  line.remove_suffix(1);            // its line feed
  std::fprintf(stderr, "BGI_REPLY=%s: cannot write `%.*s`: %s\n", channel.path.c_str(),
               static_cast<int>(line.size()), line.data(), std::strerror(error));
  return false;
}

void reply_exit_status(int status) {
  if (channel.fd < 0) return;
  char line[32];
  std::snprintf(line, sizeof line, "exit %d\n", status & 0xff);
  if (send_line(line)) {
    close_channel();
    return;
  }
  // The status can no longer change through exit (this runs inside it): end here, with
  // what the program printed still reaching its files.
  std::fflush(nullptr);
  std::_Exit(exit_cannot_write);
}

}  // namespace

void open_from_setting() {
  static bool registered = false;
  const char* path = std::getenv("BGI_REPLY");
  Channel opened = path ? open_path(path) : Channel{};
  close_channel();
  channel = std::move(opened);
  if (!registered) {
    registered = true;
    port::when_program_ends(reply_exit_status);
  }
}

void write_line(std::string line) {
  if (channel.fd < 0) return;
  line += '\n';
  if (!send_line(line)) std::exit(exit_cannot_write);
}

}  // namespace plat::backend::reply_channel
