#pragma once
// The current recording's neighbours: the path of a listed name for each list mode, and the name
// that next and previous open.
#include <string>
#include <vector>

#include "library/file_list.h"

namespace tarvix {

// Full path of a listed name on the card, found through the file index; empty when the index
// does not know it. Not used in ModeFolder, where the given path stands.
std::string ResolveRecordingPath(ListMode mode, const FileIndex& index, const std::string& card_root,
                                 const std::string& name);

// The path OpenRecording opens: the given path in ModeFolder, the resolved one otherwise.
std::string PathToOpen(ListMode mode, const FileIndex& index, const std::string& card_root,
                       const std::string& path, const std::string& name);

// Steps through listed names in list order, wrapping around at both ends and passing over further
// rows of the same name. Forward from a name that is not listed gives the first name; back from it
// gives an empty name.
std::string StepForward(const std::vector<std::string>& names, const std::string& current);
std::string StepBack(const std::vector<std::string>& names, const std::string& current);

// Names of the rows, in list order.
std::vector<std::string> NamesOf(const std::vector<ListRow>& rows);

}  // namespace tarvix
