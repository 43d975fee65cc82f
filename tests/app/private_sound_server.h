#pragma once
// A PulseAudio sound server of the test's own: a daemon with a sink that discards everything, in a private runtime
// folder, from the constructor to the destructor; and what it says of the streams playing through it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvix::test {

class ChildProcess;
class TempDir;

class PrivateSoundServer {
 public:
  // Starts the daemon and waits, bounded, until it answers. Error() tells why when it does not.
  PrivateSoundServer();
  // Ends the daemon (killed when it does not end) and removes its folder.
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  bool Running() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // The address for PULSE_SERVER.
  std::string Address() const;
  // The volume of each stream playing now, in percent of its first channel, as the server applies it.
  std::vector<int> StreamVolumes() const;

 private:
  std::unique_ptr<TempDir> folder_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string error_;
};

}  // namespace tarvix::test
