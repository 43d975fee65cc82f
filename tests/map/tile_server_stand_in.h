#pragma once
// A stand-in for a map tile server on 127.0.0.1: a small HTTP server on a thread of its own that answers every
// request with the same one-colour PNG tile, and remembers what it was asked (path and User-Agent of each request).
// Tests point the map's tile address at it; the public tile servers are never asked.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvix::test {

class TileServerStandIn {
 public:
  struct Request {
    std::string path;
    std::string user_agent;
  };

  // Starts serving `png` (the bytes of a PNG image) on a free port of 127.0.0.1.
  explicit TileServerStandIn(std::string png);
  ~TileServerStandIn();
  TileServerStandIn(const TileServerStandIn&) = delete;
  TileServerStandIn& operator=(const TileServerStandIn&) = delete;

  // http://127.0.0.1:PORT/{z}/{x}/{y}.png
  std::string TileAddress() const;
  // Stops serving: the port refuses from now on, as a server out of reach would.
  void Stop();
  std::vector<Request> Requests() const;

  // The bytes of a 256 by 256 PNG tile of one colour.
  static std::string OneColourTile(unsigned char red, unsigned char green, unsigned char blue);

 private:
  void Serve();
  void Answer(int connection);

  std::string png_;
  int listener_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace tarvix::test
