/*
 * Runs a PulseAudio daemon in a temporary folder for as long as the object lives, and reads stream
 * volumes back through pactl. The constructor polls until pactl gets an answer; an empty error_
 * marks that success, and the constructor's other ways out fill it. Each pactl call goes to
 * Address(), whose path must match the socket given to the daemon at its start.
 */
#include "app/private_sound_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

namespace tarvix::test {
namespace {

constexpr const char* kDaemon = "/usr/bin/pulseaudio";
constexpr const char* kControl = "/usr/bin/pactl";

}  // namespace

PrivateSoundServer::PrivateSoundServer() : folder_(std::make_unique<TempDir>()) {
  const std::filesystem::path runtime = folder_->path() / "run";
  // The daemon creates its socket in this folder, so it has to exist before the start; mode 0700
  // keeps it to its owner.
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  if (::access(kDaemon, X_OK) != 0 || ::access(kControl, X_OK) != 0) {
    error_ = "pulseaudio or pactl is not installed (Debian packages pulseaudio, pulseaudio-utils)";
    return;
  }
  // No configuration of the machine's: only the discarding sink and the socket in the private folder.
  daemon_ = std::make_unique<ChildProcess>(
      kDaemon,
      std::vector<std::string>{"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                               "--disable-shm=yes", "--load=module-null-sink sink_name=discard",
                               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + (runtime / "native").string()},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + folder_->path().string(),
                               "XDG_CONFIG_HOME=" + (folder_->path() / "config").string()},
      folder_->path() / "daemon.log");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    // A daemon that has exited will not answer any more, so its log is reported at once instead of
    // after the 20 seconds.
    if (!daemon_->Running()) break;
    if (RunProgram({kControl, "-s", Address(), "info"}).status == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::stringstream log;
  log << "the sound server did not answer; its log: ";
  const RunResult tail = RunProgram({"/usr/bin/tail", "-n", "5", (folder_->path() / "daemon.log").string()});
  error_ = log.str() + tail.out;
}

PrivateSoundServer::~PrivateSoundServer() {
  // daemon_ is null when the constructor found a program missing. The process ends before the
  // folder goes, because its socket and log are in there.
  if (daemon_) daemon_->Terminate(std::chrono::seconds(5));
  daemon_.reset();
  folder_.reset();
}

std::string PrivateSoundServer::Address() const { return "unix:" + (folder_->path() / "run" / "native").string(); }

std::vector<int> PrivateSoundServer::StreamVolumes() const {
  std::vector<int> volumes;
  const RunResult listed = RunProgram({kControl, "-s", Address(), "list", "sink-inputs"});
  std::istringstream lines(listed.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "	Volume: mono: 65536 / 100% / 0,00 dB" (or one such part per channel)
    const std::size_t label = line.find("Volume:");
    if (label == std::string::npos || line.find("Base Volume") != std::string::npos) continue;
    // The first % after the label belongs to the first channel. Stepping back over the digits
    // before it in "65536 / 100%" leaves "100", so 100 is appended.
    const std::size_t percent = line.find('%', label);
    if (percent == std::string::npos) continue;
    std::size_t digits = percent;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1]))) --digits;
    volumes.push_back(std::atoi(line.substr(digits, percent - digits).c_str()));
  }
  return volumes;
}

}  // namespace tarvix::test
