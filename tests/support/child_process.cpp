/*
 * Starts a program with posix_spawn under a merged environment, then follows it by polling
 * waitpid. Wait, Kill and Terminate all ask Running() first, which reaps an ended child and stores
 * its code in exit_code_, so a reaped pid is not signalled again. After a failed spawn pid_ stays
 * -1, and Wait() returns nullopt at once.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/temp_dir.h"

extern char** environ;

namespace tarvix::test {
namespace {

// Exit status 3 gives 3, and death by SIGKILL (9) gives 137.
std::optional<int> ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extra_environment,
                           const std::filesystem::path& stderr_file) {
  // argv_text owns the strings and is complete before pointers into it are taken, since growing it
  // could move them.
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  // An extra entry replaces (or, as a bare name, removes) an inherited one of the same name, and an earlier extra
  // entry of that name.
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  auto overridden = [&](const std::string& entry) {
    for (const auto& extra : extra_environment)
      if (name_of(extra) == name_of(entry)) return true;
    return false;
  };
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env_text.emplace_back(*e);
  // The last entry of a name wins: "A=1", "A=2", "B" pass on only "A=2", and an inherited B is
  // dropped.
  for (std::size_t i = 0; i < extra_environment.size(); ++i) {
    const std::string& extra = extra_environment[i];
    bool replaced_later = false;
    for (std::size_t j = i + 1; j < extra_environment.size(); ++j)
      replaced_later = replaced_later || name_of(extra_environment[j]) == name_of(extra);
    if (!replaced_later && extra.find('=') != std::string::npos) env_text.push_back(extra);
  }
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The result is an error number, not -1 with errno. There is no PATH search, so program must be
  // a path.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
  if (pid_ <= 0 || exit_code_) return false;
  int status = 0;
  // With WNOHANG, 0 means still running. An error is stored as -1, which ends the polling.
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == 0) return true;
  exit_code_ = done == pid_ ? ExitCodeOf(status).value_or(-1) : -1;
  return false;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    // On a timeout the child is left running, so the caller may wait again or kill it.
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return exit_code_;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  // The child has not been reaped yet, so its pid cannot belong to another process, even if it has
  // just ended.
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  exit_code_ = ExitCodeOf(status).value_or(-1);
}

void ChildProcess::Terminate(std::chrono::milliseconds timeout) {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // This tests whether there is an exit code, not its value: a child ending with 0 is not killed.
  if (!Wait(timeout)) Kill();
}

std::vector<std::string> SanitizerEnvironment() {
  // The program keeps its libraries loaded, as the test programs do (see keep_libraries_loaded.cpp); preloading
  // puts that library ahead of the sanitizer's runtime, which is harmless here.
  return {"LD_PRELOAD=" TARVIX_KEEP_LOADED_LIBRARY, "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0",
          "LSAN_OPTIONS=suppressions=" + SourcePath("tests/support/lsan.supp").string() + ":print_suppressions=0",
          "UBSAN_OPTIONS=print_stacktrace=1"};
}

}  // namespace tarvix::test
