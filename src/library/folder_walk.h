#pragma once
// Reading folders from the file system: the files directly in a folder, and every file below it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

enum class HiddenFiles { Excluded, Included };

// Names of the files (not sub-folders) directly inside the folder, in the order the file system
// returns them. Hidden names begin with '.'. A folder that cannot be read gives an empty list.
std::vector<std::string> FileNamesIn(const std::string& folder, HiddenFiles hidden);

// The device number of the file system a folder lies on, or nothing when the folder cannot be read.
using FolderDevice = std::function<std::optional<std::uint64_t>(const std::string& folder)>;
// The real one, from stat().
std::optional<std::uint64_t> DeviceOfFolder(const std::string& folder);

// Full paths of every file below the folder, recursively, depth first in the order the file
// system returns the entries. Folders that cannot be read are skipped; links to folders are not
// followed, so a link loop cannot trap the walk. The walk stays on the file system of the folder
// it starts from (a card's walk never enters /proc or another disk mounted below it; `device_of`
// stands in for DeviceOfFolder in tests), and it leaves out trash folders, whose files were deleted.
std::vector<std::string> FilesBelow(const std::string& folder, HiddenFiles hidden,
                                    const FolderDevice& device_of = DeviceOfFolder);

}  // namespace tarvix
