/*
 * Runs an external disk tool as a child process and turns its exit status and error text into an
 * outcome and a user message. RemoveCard finds the tool, flushes the card, unmounts it and only
 * then powers it off, ending early when the tool is missing or the unmount fails. RemoveCardAt
 * first looks the card up by its root. RemovalMessage words the result, and reads a Failed result
 * with an empty tool_message as a tool that never started.
 */
#include "platform/removal_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "language/text_catalog.h"
#include "platform/format_tool.h"

extern char** environ;

namespace tarvix {

namespace {

// started stays false when the pipe or the spawn fails; succeeded then stays false too, and
// error_output empty.
struct ToolRun {
  bool started = false;
  bool succeeded = false;
  std::string error_output;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    // A read interrupted by a signal is retried; at end of file or on another error the text
    // gathered so far is returned.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Runs the program without a shell and waits for it, keeping what it writes to its error output.
// It reads nothing: a question on its input gets an immediate end of file instead of a hang.
ToolRun Run(const std::vector<std::string>& arguments) {
  ToolRun run;
  int pipe_fds[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 action below gives it a copy as
  // standard error, which stays open across the exec.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument must already be the path of the
  // program.
  run.started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (run.started) {
    // The pipe is drained before waiting: a child blocked on a full pipe would never exit. End of
    // file can arrive only because the parent has closed its own write end above.
    run.error_output = ReadAll(pipe_fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool killed by a signal has no exit status and counts as failed.
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ::close(pipe_fds[0]);
  return run;
}

// Written-back data first, so that what the camera and the user wrote is on the card whatever the
// disk service does next.
void Flush(const std::string& root) {
  // An open folder on the card lets syncfs write out just that file system; if it cannot be
  // opened, everything mounted is synced instead.
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    ::sync();
    return;
  }
  ::syncfs(fd);
  ::close(fd);
}

bool SaysBusy(const std::string& text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 0x7F would be as a signed char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // udisks names it DeviceBusy; older versions pass on umount's "target is busy".
  return lower.find("busy") != std::string::npos;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::string> UnmountArguments(const std::string& program_path, const std::string& device) {
  return {program_path, "unmount", "-b", device};
}

std::vector<std::string> PowerOffArguments(const std::string& program_path, const std::string& disk) {
  return {program_path, "power-off", "-b", disk};
}

RemovalResult RemoveCard(const RemovableMount& card, const RemovalTool& tool) {
  const std::string program = FindProgram(tool.program, tool.search_path);
  if (program.empty()) return {RemovalOutcome::NotInstalled, {}};
  Flush(card.root);
  const ToolRun unmount = Run(UnmountArguments(program, card.device));
  if (!unmount.started) return {RemovalOutcome::Failed, {}};
  if (!unmount.succeeded) {
    // The raw text is searched, because ReadableToolMessage drops the error name, which may be the
    // only place that says busy.
    const RemovalOutcome outcome = SaysBusy(unmount.error_output) ? RemovalOutcome::Busy : RemovalOutcome::Failed;
    std::string message = ReadableToolMessage(unmount.error_output);
    // Keeps a tool that ran and failed silently apart from one that never started, which
    // RemovalMessage recognises by the empty message.
    if (message.empty()) message = "the disk tool \"" + tool.program + "\" ended with an error.";
    return {outcome, message};
  }
  Run(PowerOffArguments(program, card.disk.empty() ? card.device : card.disk));
  return {RemovalOutcome::Removed, {}};
}

RemovalResult RemoveCardAt(const std::string& root, const CardSystem& system, const RemovalTool& tool) {
  // The root is compared as exact text, so "/media/card/" does not match "/media/card".
  for (const RemovableMount& card : EnumerateCardMounts(system))
    if (card.root == root) return RemoveCard(card, tool);
  return {RemovalOutcome::NoCard, {}};
}

std::string RemovalMessage(const RemovalResult& result, const RemovalTool& tool) {
  switch (result.outcome) {
    case RemovalOutcome::Removed:
      return Tr("The memory card can now be removed safely.");
    case RemovalOutcome::Busy:
      return Tr("The memory card is still in use and was not removed. Close the files and programs that use it, "
                "then try again.");
    case RemovalOutcome::NoCard:
      return Tr("There is no memory card to remove.");
    case RemovalOutcome::NotInstalled:
      return FillText(Tr("The memory card cannot be removed from here because the disk tool \"%s\" is not "
                         "installed. Remove it safely with the desktop's file manager instead."),
                      {tool.program});
    case RemovalOutcome::Failed:
      break;
  }
  if (result.tool_message.empty())
    return FillText(Tr("The memory card could not be removed: the disk tool \"%s\" could not be started."),
                    {tool.program});
  return FillText(Tr("The memory card could not be removed: %s"), {result.tool_message});
}

std::string ReadableToolMessage(const std::string& text) {
  static const std::string kPrefix = "GDBus.Error:";
  std::string readable = text;
  for (std::size_t at; (at = readable.find(kPrefix)) != std::string::npos;) {
    // The colon inside the prefix has no space after it when a name follows, so this finds the end
    // of the name. For "GDBus.Error:a.B: busy", end is 15 and 17 characters go, leaving "busy".
    // Without a separator only the prefix is erased; either way the text shrinks, so the loop
    // ends.
    const std::size_t end = readable.find(": ", at);
    readable.erase(at, end == std::string::npos ? kPrefix.size() : end + 2 - at);
  }
  return Trimmed(readable);
}

}  // namespace tarvix
