#pragma once
// Finding the card at start-up, taking a folder the user picked as the card, and finding the card
// that holds a given folder. The folder browser itself is a window; it is passed in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cards.h"

namespace tarvix {

// Shows the folder browser; the folder the user confirmed, or nothing when cancelled.
using FolderBrowser = std::function<std::optional<std::string>()>;

// The card root among the candidates: none gives an empty root, one is taken as it is, and
// between several the user chooses with `choose`.
std::string ChooseCardRoot(const std::vector<std::string>& candidates, const std::function<std::string()>& choose);

// Takes the root of the file system holding a folder the user picked as the chosen folder of the
// location state (and sets its flag); returns the chosen folder, which stays as it was when the
// user cancelled.
std::string BrowseForCardRoot(const FolderBrowser& browse, const CardSystem& system = {});

// Start-up card detection: chooses among the cards, asking through the browser when there are
// several, and stores the result as the location state's card root.
std::string DetectCardRoot(const FolderBrowser& browse, const CardSystem& system = {});

// The root of the first mounted removable drive, in the order of their roots, that holds the
// relative path; empty when none does.
std::string FindDriveWithFolder(const std::string& relative_path, const CardSystem& system = {});

// The folder the open-file dialog starts in: the camera's own folder on a card, when there is one.
inline constexpr const char* kCameraFolder = "Camera/normal";
std::string DefaultOpenFolder(const CardSystem& system = {});

}  // namespace tarvix
