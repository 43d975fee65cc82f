#pragma once
// Skin images decoded ahead on worker threads while the windows are built: the PNG files that the skin files
// name, in the order they name them. ReadSkinImageFile takes a decoded image from here instead of decoding it on
// the GUI thread. Started once at start-up, ended (images freed) once the windows are skinned; nothing is kept.
#include <wx/image.h>

#include <string>

namespace tarvix {

// Starts decoding every .png file named in the skin_*.xml files of `skin_folder`; a second start while one is on
// does nothing.
void StartSkinImagePrefetch(const std::string& skin_folder);

// Stops the workers, waits for them and frees what was not taken. Later reads decode the files themselves.
void EndSkinImagePrefetch();

// The decoded image of the file at `path` when the prefetch has it ready (GUI thread; an image used twice is
// decoded once); false otherwise (not named, not decoded yet, or no prefetch running).
bool TakePrefetchedSkinImage(const std::string& path, wxImage* image);

}  // namespace tarvix
