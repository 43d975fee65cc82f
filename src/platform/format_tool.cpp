/*
 * Locates the disk utility and launches it for a card's block device. FormatFirstCard picks the
 * device, FindProgram resolves the executable, and SpawnDetached starts it without waiting. The
 * outcome therefore tells only whether the launch worked, not whether anything was formatted.
 */
#include "platform/format_tool.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace tarvix {

namespace {

// The regular-file test matters because folders usually carry execute permission too.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Runs the program with these arguments; a thread collects its exit so that no zombie stays.
bool SpawnDetached(const std::vector<std::string>& arguments) {
  // The pointers refer to the strings in `arguments`, which must stay unchanged until posix_spawn
  // returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The pid is captured by value because this function returns while the thread may still be
  // waiting. The exit status is discarded.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::string FindProgram(const std::string& program, const std::string& search_path) {
  if (program.empty()) return {};
  // A name containing a slash is used as a path, and the search folders are ignored.
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : std::string();
  std::string folders = search_path;
  if (folders.empty()) {
    const char* path = std::getenv("PATH");
    // The fixed list applies only when PATH is unset; a PATH that is set but empty leaves nothing
    // to search.
    folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  }
  std::istringstream list(folders);
  std::string folder;
  while (std::getline(list, folder, ':')) {
    // Empty and relative entries would mean the working folder; only absolute folders are searched.
    if (folder.empty() || folder.front() != '/') continue;
    const std::string candidate = folder + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

std::vector<std::string> FormatArguments(const std::string& program_path, const std::string& device) {
  return {program_path, "--format-device", "--block-device", device};
}

FormatOutcome StartFormatTool(const std::string& device, const FormatTool& tool) {
  const std::string program = FindProgram(tool.program, tool.search_path);
  // Looking the program up first keeps "not installed" distinct from a failed start.
  if (program.empty()) return FormatOutcome::NotInstalled;
  return SpawnDetached(FormatArguments(program, device)) ? FormatOutcome::Started : FormatOutcome::Failed;
}

FormatOutcome FormatFirstCard(const CardSystem& system, const FormatTool& tool) {
  const std::vector<RemovableMount> cards = EnumerateCardMounts(system);
  if (cards.empty()) return FormatOutcome::NoCard;
  return StartFormatTool(cards.front().device, tool);
}

}  // namespace tarvix
