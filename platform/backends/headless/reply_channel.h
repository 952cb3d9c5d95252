// The headless backend's reply channel (BGI_REPLY): one line per snapshot and `sync`,
// and `exit <status>` when the program ends. One per process: it outlives the backend
// that opened it, so that the exit status reaches the driver however and whenever the
// program ends.
//
// The path may name the standard output (`-`, /dev/stdout, or any path of the same
// file as the standard output, such as a file the output is redirected to) or the
// standard error: the lines then go to that stream as it stands, after whatever the
// program has printed to it (its stdio buffer is flushed first), and nothing is
// truncated. Any other path is opened for writing, created if missing and truncated.
//
// A line that cannot be written ends the run: one line on stderr, status
// exit_cannot_write, and no further reply (so `exit <status>` is not claimed either).
// A reader that has closed its end of a FIFO or pipe (EPIPE) has stopped listening:
// the lines from then on are dropped and the program runs on.
#pragma once

#include <string>

namespace plat::backend::reply_channel {

// Opens the channel that BGI_REPLY names (none when it is unset) and makes it the
// process's, closing any earlier one; registers, once per process, the handler that
// replies the exit status. A path that cannot be opened is a bad setting.
void open_from_setting();

// Writes one line (its line feed added here) in one piece, so that a FIFO's lines stay
// whole. Nothing when there is no channel.
void write_line(std::string line);

}  // namespace plat::backend::reply_channel
