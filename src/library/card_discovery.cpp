/*
 * Settles which folder is the card's root, by two separate roads. One asks the system: it lists
 * cards and removable mounts, and lets the user browse when several cards are present. The other
 * looks only at folder names and contents, so it also works for a copy on a disk. Detection and
 * browsing record their outcome in the caller's LocationState; the other functions just return a
 * path, empty when there is none.
 */
#include "library/card_discovery.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "library/recording_name.h"
#include "platform/mount_table.h"
#include "settings/location_state.h"

namespace tarvix {

std::string ChooseCardRoot(const std::vector<std::string>& candidates, const std::function<std::string()>& choose) {
  if (candidates.empty()) return {};
  if (candidates.size() == 1) return candidates.front();
  // Without a chooser, several candidates give the same empty root as none.
  return choose ? choose() : std::string();
}

std::string CardRootOfFolder(const std::string& folder, const CardSystem& system) {
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Only an empty input gets here empty, since the loop above keeps a lone "/".
  if (root.empty()) return root;
  const std::string mount_point = MountPointOf(root, ReadMountTable(system.mountinfo));
  // The mount point counts only if it is also the root of a removable drive; otherwise the folder
  // is returned, less its trailing slashes.
  for (const RemovableMount& drive : RemovableMounts(system))
    if (!mount_point.empty() && drive.root == mount_point) return mount_point;
  return root;
}

namespace {

bool HoldsKindFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overload does not throw, so a folder that cannot be examined counts as absent.
  for (const char* kind : {kRecFolder, kEventFolder, kParkingFolder})
    if (std::filesystem::is_directory(folder / kind, error)) return true;
  return false;
}

}  // namespace

std::string CardRootOfLayoutFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return {};
  const fs::path path = fs::path(folder).lexically_normal();
  // A trailing slash survives normalizing and leaves the filename empty: "/card/Rec/" becomes
  // "/card/Rec" through parent_path, so the name tests below work.
  const fs::path self = path.has_filename() ? path : path.parent_path();
  // Contents come before names, so a card root that is itself called Rec is still found.
  if (HoldsKindFolder(self)) return self.string();
  const std::string name = self.filename().string();
  if ((name == kRecFolder || name == kEventFolder || name == kParkingFolder) && self.has_parent_path())
    return self.parent_path().string();
  const fs::path parent = self.parent_path();
  // "/card/Rec/day" gives "/card"; the name of the folder below Rec is not checked.
  if (parent.filename() == kRecFolder && parent.has_parent_path()) return parent.parent_path().string();
  return {};
}

std::string BrowseForCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system) {
  const std::optional<std::string> picked = browse ? browse() : std::nullopt;
  if (picked) {
    const std::string root = CardRootOfFolder(*picked, system);
    // A cancelled dialog or an empty root changes neither field, so the earlier choice is what
    // gets returned.
    if (!root.empty()) {
      location.chosen_folder = root;
      location.folder_chosen = true;
    }
  }
  return location.chosen_folder;
}

std::string DetectCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system) {
  const std::vector<std::string> cards = EnumerateCards(system);
  NoteCardsFound(location, !cards.empty());
  // The browser opens only for two or more cards. Cancelling it then yields the folder chosen
  // earlier, which may be empty.
  const std::string root = ChooseCardRoot(cards, [&] { return BrowseForCardRoot(browse, location, system); });
  // Overwritten on every detection, so a start without cards clears the former root.
  location.card_root = root;
  return root;
}

std::string FindDriveWithFolder(const std::string& relative_path, const CardSystem& system) {
  for (const RemovableMount& drive : RemovableMounts(system)) {
    struct stat info {};
    // Success of stat is the whole test, so a plain file at that path would match as well.
    if (::stat(JoinPathParts(drive.root, relative_path).c_str(), &info) == 0) return drive.root;
  }
  return {};
}

std::string DefaultOpenFolder(const CardSystem& system) {
  const std::string root = FindDriveWithFolder(kCameraFolder, system);
  return root.empty() ? std::string() : JoinPathParts(root, kCameraFolder);
}

}  // namespace tarvix
