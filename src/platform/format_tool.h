#pragma once
// The format command: hands the first card's block device to the desktop's disk utility, which
// asks for confirmation and shows progress itself.
#include <string>
#include <vector>

#include "platform/cards.h"

namespace tarvix {

enum class FormatOutcome {
  Started,       // the disk utility is running
  NoCard,        // no card to format; nothing happens
  NotInstalled,  // the disk utility is not installed; the user should be told
  Failed,        // the disk utility could not be started
};

struct FormatTool {
  std::string program = "gnome-disks";
  // Folders searched for the program, separated by ':'; empty means the PATH of the environment.
  std::string search_path;
};

// Full path of an executable program in the search path, or empty.
std::string FindProgram(const std::string& program, const std::string& search_path);

// Arguments that make the disk utility show its format dialog for the device.
std::vector<std::string> FormatArguments(const std::string& program_path, const std::string& device);

// Starts the disk utility for the device without a shell and without waiting for it.
FormatOutcome StartFormatTool(const std::string& device, const FormatTool& tool = {});

// Formats the first card (entry 0 of the card list).
FormatOutcome FormatFirstCard(const CardSystem& system = {}, const FormatTool& tool = {});

}  // namespace tarvix
