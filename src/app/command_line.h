#pragma once
// The program's command line: a recording to open, --new-window, --help and --version. What to do is decided here,
// before the toolkit starts, so that --help prints without a display and an unknown option is refused with the
// usage instead of being taken for a recording.
#include <string>
#include <vector>

namespace tarvix {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  bool new_window = false;    // start another window even when one runs
  std::string recording;      // empty, or the one recording given
  std::string error;          // with kUsageError: what was wrong, in a line
  std::vector<std::string> toolkit_arguments;  // the program name and what the toolkit reads itself (--display=...)
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The texts printed for --help (and, on standard error, after a usage error) and --version.
std::string UsageText(const std::string& program);
std::string VersionText();

}  // namespace tarvix
