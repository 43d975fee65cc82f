#pragma once
// Finding the card at start-up, taking a folder the user picked as the card, and finding the card
// that holds a given folder. The folder browser itself is a window; it is passed in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cards.h"
#include "settings/location_state.h"

namespace tarvix {

// Shows the folder browser; the folder the user confirmed, or nothing when cancelled.
using FolderBrowser = std::function<std::optional<std::string>()>;

// The card root among the candidates: none gives an empty root, one is taken as it is, and
// between several the user chooses with `choose`.
std::string ChooseCardRoot(const std::vector<std::string>& candidates, const std::function<std::string()>& choose);

// The card root a picked folder stands for: the mount point of the removable drive it lies on, or,
// off removable drives (a copy of a card on the disk), the folder itself, never the mount point
// that holds it.
std::string CardRootOfFolder(const std::string& folder, const CardSystem& system = {});

// Takes the card root of a folder the user picked (CardRootOfFolder) as the chosen folder of the
// location state (and sets its flag); returns the chosen folder, which stays as it was when the
// user cancelled.
std::string BrowseForCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system = {});

// The card a folder belongs to by the camera's layout, wherever it lies (a card copied to the disk): the folder
// itself when it holds a Rec, Event or Parking folder, its parent when it is one of them, and the card above it for
// a date folder in Rec. Empty for a folder of no card.
std::string CardRootOfLayoutFolder(const std::string& folder);

// Start-up card detection: chooses among the cards, asking through the browser when there are
// several, and stores the result as the location state's card root (and whether a card was seen).
std::string DetectCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system = {});

// The root of the first mounted removable drive, in the order of their roots, that holds the
// relative path; empty when none does.
std::string FindDriveWithFolder(const std::string& relative_path, const CardSystem& system = {});

// The folder the open-file dialog starts in: the camera's own folder on a card, when there is one.
inline constexpr const char* kCameraFolder = "Camera/normal";
std::string DefaultOpenFolder(const CardSystem& system = {});

}  // namespace tarvix
