#pragma once
// Runs a program of the build (the viewer, a tool) as a separate process, with its standard error kept in a file.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace tarvix::test {

class ChildProcess {
 public:
  // Starts program with the arguments; extra_environment entries ("NAME=value") are added to this process's own, and
  // an entry that is a bare name ("NAME") removes that variable.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& extra_environment, const std::filesystem::path& stderr_file);
  // Kills the program if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // True while the program runs (and was started).
  bool Running();
  // Waits for the end; the exit code (128 + signal when killed by one), or nullopt when the time ran out.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Kill();
  // Asks the program to end (SIGTERM), so that it can tidy up; killed when it has not ended within the timeout.
  void Terminate(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

// The environment entries that make a sanitizer build of a program report leaks against the project's list of
// system-library suppressions; harmless for a plain build.
std::vector<std::string> SanitizerEnvironment();

}  // namespace tarvix::test
