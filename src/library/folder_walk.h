#pragma once
// Reading folders from the file system: the files directly in a folder, and every file below it.
#include <string>
#include <vector>

namespace tarvix {

enum class HiddenFiles { Excluded, Included };

// Names of the files (not sub-folders) directly inside the folder, in the order the file system
// returns them. Hidden names begin with '.'. A folder that cannot be read gives an empty list.
std::vector<std::string> FileNamesIn(const std::string& folder, HiddenFiles hidden);

// Full paths of every file below the folder, recursively, depth first in the order the file
// system returns the entries. Folders that cannot be read are skipped; links to folders are not
// followed, so a link loop cannot trap the walk.
std::vector<std::string> FilesBelow(const std::string& folder, HiddenFiles hidden);

}  // namespace tarvix
