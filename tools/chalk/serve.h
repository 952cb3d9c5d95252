// A static file server on 127.0.0.1 for a page's folder, until interrupted.
#pragma once

#include <string>

namespace chalk {

// Serves FOLDER at http://127.0.0.1:PORT/ (GET and HEAD of its files); returns 1 when
// the port cannot be had.
int serve_folder(const std::string& folder, int port);

}  // namespace chalk
