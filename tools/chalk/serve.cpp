// One request at a time, which is plenty for one person's page: the path is taken
// from the request line, anything that climbs out of the folder (..) is refused, and
// the type follows the extension (WebAssembly must come as application/wasm).
#include "serve.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "files.h"

namespace chalk {
namespace {

const char* type_of(const std::string& path) {
  const std::string ext = extension(path);
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs") return "text/javascript";
  if (ext == ".wasm") return "application/wasm";
  if (ext == ".png") return "image/png";
  if (ext == ".css") return "text/css";
  return "application/octet-stream";
}

// send may take only part of the data, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a closed connection into an error return instead of a SIGPIPE that would end the server.
void send_all(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void answer(int fd, const std::string& folder) {
  std::string request;
  char buffer[4096];
  // The request can arrive in pieces; reading stops at the blank line that ends the headers, or
  // once 64 KiB are held. The headers themselves are not used.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t first_space = request.find(' ');
  // If there is no first space, npos + 1 wraps to 0 and this search finds nothing either; the next
  // line handles both cases.
  const size_t second_space = request.find(' ', first_space + 1);
  if (first_space == std::string::npos || second_space == std::string::npos) return;
  const std::string method = request.substr(0, first_space);
  std::string path = request.substr(first_space + 1, second_space - first_space - 1);
  // The query or fragment is cut off, so /a.js?v=2 asks for /a.js. Without one, find_first_of
  // gives npos and the whole path stays.
  path = path.substr(0, path.find_first_of("?#"));
  std::string body, status = "200 OK";
  const char* type = "text/plain; charset=utf-8";
  if (method != "GET" && method != "HEAD") {
    status = "405 Method Not Allowed";
    body = "GET only\n";
  } else if (path.empty() || path[0] != '/' || path.find("..") != std::string::npos) {
    // The path is tested and used as it was sent, with no percent-decoding. Two dots inside a file
    // name, as in /a..b, are refused too.
    status = "400 Bad Request";
    body = "bad path\n";
  } else {
    // This comes before type_of, so that a folder's page gets the HTML type.
    if (path.back() == '/') path += "index.html";
    // The path begins with a slash, so the folder is joined to it without another.
    if (read_file(folder + path, body)) {
      type = type_of(path);
    } else {
      status = "404 Not Found";
      body = "not found\n";
    }
  }
  // Content-Length is the body's size for HEAD too, although no body follows then. The connection
  // carries one answer, as serve_folder closes it afterwards.
  std::string head = "HTTP/1.0 " + status + "\r\nContent-Type: " + type +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
  send_all(fd, head);
  if (method == "GET") send_all(fd, body);
}

}  // namespace

int serve_folder(const std::string& folder, int port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return 1;
  const int yes = 1;
  // This lets the server take the port again soon after a restart, while old connections still
  // linger in the system.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Binding to the loopback address keeps the port out of reach of other machines.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0) {
    std::fprintf(stderr, "chalk web: cannot serve on 127.0.0.1:%d: %s\n", port,
                 std::strerror(errno));
    close(listener);
    return 1;
  }
  std::printf("chalk web: serving %s at http://127.0.0.1:%d/ (Ctrl+C ends)\n", folder.c_str(),
              port);
  // The loop below may run until the process is interrupted, so a message left in the buffer of a
  // redirected stdout might not appear.
  std::fflush(stdout);
  for (;;) {
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Other connections wait in the listen queue until this one has been answered and closed.
    answer(fd, folder);
    close(fd);
  }
  close(listener);
  return 0;
}

}  // namespace chalk
