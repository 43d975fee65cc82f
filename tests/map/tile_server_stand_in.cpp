/*
 * Runs a one-thread HTTP server on the loopback interface that gives the same PNG to every
 * complete request. The constructor opens the listener and a stop pipe, then starts the thread;
 * Serve waits on both and hands each connection to Answer, which records the request and replies.
 * The request list is the state shared with the test's thread, so it is read and written under the
 * mutex. Stop must join the thread before the descriptors it polls are closed.
 */
#include "tile_server_stand_in.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>

namespace tarvix::test {

namespace {

// Limits each wait for more bytes, not the whole request. Stop joins the thread, so a silent
// client can hold it up for this long.
constexpr int kReadTimeoutMs = 2000;

// The value of a header line of the request, or empty.
std::string HeaderValue(const std::string& request, const std::string& name) {
  std::size_t line = 0;
  // The search begins at the first line break, so the request line itself is never taken for a
  // header.
  while ((line = request.find("\r\n", line)) != std::string::npos) {
    line += 2;
    // The colon is part of the comparison, so a longer header name that merely begins with this
    // one does not match. Case is ignored, as HTTP requires.
    if (strncasecmp(request.c_str() + line, (name + ":").c_str(), name.size() + 1) != 0) continue;
    const std::size_t start = request.find_first_not_of(' ', line + name.size() + 1);
    return request.substr(start, request.find("\r\n", start) - start);
  }
  return {};
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that hung
    // up into an error return; otherwise SIGPIPE would end the test program.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TileServerStandIn::TileServerStandIn(std::string png) : png_(std::move(png)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below writes the chosen one back into
  // address.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(stop_pipe_, O_CLOEXEC) != 0)
    return;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

TileServerStandIn::~TileServerStandIn() {
  Stop();
  for (int fd : stop_pipe_)
    if (fd >= 0) ::close(fd);
}

std::string TileServerStandIn::TileAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/{z}/{x}/{y}.png";
}

void TileServerStandIn::Stop() {
  if (thread_.joinable()) {
    // The byte wakes the poll in Serve, which has no timeout. A second Stop, such as the
    // destructor's, finds no joinable thread and a listener of -1, and does nothing.
    const char stop = 's';
    (void)!::write(stop_pipe_[1], &stop, 1);
    thread_.join();
  }
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

std::string TileServerStandIn::OneColourTile(unsigned char red, unsigned char green, unsigned char blue) {
  wxImage tile(256, 256);
  tile.SetRGB(wxRect(0, 0, 256, 256), red, green, blue);
  wxMemoryOutputStream out;
  tile.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::vector<TileServerStandIn::Request> TileServerStandIn::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void TileServerStandIn::Serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

void TileServerStandIn::Answer(int connection) {
  // One request a connection: the answer closes it.
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd fd{connection, POLLIN, 0};
    if (::poll(&fd, 1, kReadTimeoutMs) <= 0) return;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // For "GET /5/27/12.png HTTP/1.1" the path starts at 4 and the next space is at 16, giving the
  // 12 characters "/5/27/12.png".
  const std::size_t path_start = request.find(' ') + 1;
  const std::string path = request.substr(path_start, request.find(' ', path_start) - path_start);
  {
    // Recorded before the reply goes out, so a client that has its tile can already be found in
    // Requests(). The lock is released before the send.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({path, HeaderValue(request, "User-Agent")});
  }
  SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(png_.size()) +
                          "\r\nCache-Control: max-age=3600\r\nConnection: close\r\n\r\n" + png_);
}

}  // namespace tarvix::test
