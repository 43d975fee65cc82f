/*
 * Sorts the words of the command line into an action, a recording and the toolkit's own arguments,
 * and builds the help and version texts. The result is only returned: nothing is printed or opened
 * here, so the caller acts on it.
 */
#include "app/command_line.h"

#include <initializer_list>


namespace tarvix {
namespace {

// Options the display toolkit takes from the command line itself; they go on to it untouched.
bool IsToolkitOption(const std::string& argument) {
  // Only the beginning is compared, so "--display" and "--display=:1" both match.
  for (const char* prefix : {"--display", "--class", "--name", "--gtk-", "--gdk-", "--g-fatal-warnings"}) {
    if (argument.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

// The first argument is taken as the program's name and handed on to the toolkit. Help, version
// and an unknown option return at once, leaving later words unread.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (!arguments.empty()) line.toolkit_arguments.push_back(arguments[0]);
  std::vector<std::string> recordings;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-", an empty word and everything after "--" count as recordings.
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      recordings.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    } else if (argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    } else if (argument == "--new-window") {
      line.new_window = true;
    } else if (IsToolkitOption(argument)) {
      // Without "=", the next word goes along as the value, so ":1" is not taken for a recording.
      line.toolkit_arguments.push_back(argument);
      // "--display :1" as two words.
      if (argument.find('=') == std::string::npos && argument != "--g-fatal-warnings" && i + 1 < arguments.size())
        line.toolkit_arguments.push_back(arguments[++i]);
    } else {
      line.action = CommandLine::Action::kUsageError;
      line.error = "unknown option " + argument;
      return line;
    }
  }
  // As before: one recording is opened; with several, none is.
  if (recordings.size() == 1) line.recording = recordings.front();
  return line;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [OPTION...] [RECORDING]\n"
         "Plays the recordings of a two-channel car camera: RECORDING (a .ts file) at once, or those of the card.\n"
         "A recording given while the program runs opens in its window.\n"
         "\n"
         "Options:\n"
         "  --new-window   open another window, also when one is open\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n";
}

std::string VersionText() { return std::string("tarvix ") + TARVIX_VERSION + "\n"; }

}  // namespace tarvix
