#pragma once
// Safe removal of a memory card: flushes its file system, then asks the desktop's disk service
// (udisks, through its command-line tool) to unmount the card and power it off, and words the
// outcome as one message for the user. A card still in use is reported, never forced.
#include <string>
#include <vector>

#include "platform/cards.h"

namespace tarvix {

enum class RemovalOutcome {
  Removed,       // unmounted (and powered off where the reader allows it): the card may be pulled out
  Busy,          // a program still uses the card; nothing was unmounted
  NoCard,        // no card is mounted at that root
  NotInstalled,  // the disk tool is not installed
  Failed,        // the disk tool could not start or refused; its own message says why
};

struct RemovalResult {
  RemovalOutcome outcome = RemovalOutcome::Failed;
  std::string tool_message;  // what the disk tool wrote on failure, without D-Bus error names
};

struct RemovalTool {
  std::string program = "udisksctl";
  // Folders searched for the program, separated by ':'; empty means the PATH of the environment.
  std::string search_path;
};

// The disk tool's arguments: unmount the mounted device, then power off its whole disk.
std::vector<std::string> UnmountArguments(const std::string& program_path, const std::string& device);
std::vector<std::string> PowerOffArguments(const std::string& program_path, const std::string& disk);

// Removes the card safely. Blocks until the disk tool has finished, which can take seconds while
// buffered data is written out and longer while the desktop asks for a password. A power-off that
// fails after the unmount succeeded still counts as removed: the file system is complete, and
// card slots other than USB readers cannot be powered off.
RemovalResult RemoveCard(const RemovableMount& card, const RemovalTool& tool = {});
// The same for the card mounted at `root`.
RemovalResult RemoveCardAt(const std::string& root, const CardSystem& system = {}, const RemovalTool& tool = {});

// The one message that tells the user how the removal went.
std::string RemovalMessage(const RemovalResult& result, const RemovalTool& tool = {});

// The tool's error text made readable: GDBus's "GDBus.Error:<error name>: " prefixes are dropped
// and surrounding white space trimmed.
std::string ReadableToolMessage(const std::string& text);

}  // namespace tarvix
