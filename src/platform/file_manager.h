#pragma once
// Shows a saved file in the desktop's file manager: its folder opened with the file selected, through the file
// managers' common interface on the session bus (org.freedesktop.FileManager1), else the folder opened with the
// desktop's default program for folders (xdg-open).
#include <string>

namespace tarvix {

// Returns at once; the file manager comes up on its own time.
void ShowInFileManager(const std::string& path);

// The file's address as the file managers' interface takes it ("file:///..." with reserved bytes escaped).
std::string FileUri(const std::string& path);

}  // namespace tarvix
