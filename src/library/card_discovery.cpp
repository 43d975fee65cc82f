/*
 * Decides which folder counts as the camera card. DetectCardRoot lists the cards, and with several
 * it asks through BrowseForCardRoot, which reduces the picked folder to a card root with
 * CardRootOfFolder. The outcome is kept in the caller's LocationState.
 */
#include "library/card_discovery.h"

#include <sys/stat.h>

#include "library/recording_name.h"
#include "platform/mount_table.h"
#include "settings/location_state.h"

namespace tarvix {

std::string ChooseCardRoot(const std::vector<std::string>& candidates, const std::function<std::string()>& choose) {
  if (candidates.empty()) return {};
  if (candidates.size() == 1) return candidates.front();
  // With several cards and no callback the result is empty; no card is picked on the user's
  // behalf.
  return choose ? choose() : std::string();
}

std::string CardRootOfFolder(const std::string& folder, const CardSystem& system) {
  // Trailing slashes go first, so /media/CARD// becomes /media/CARD and can match a mount point; a
  // lone / stays.
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root.empty()) return root;
  const std::string mount_point = MountPointOf(root, ReadMountTable(system.mountinfo));
  for (const RemovableMount& drive : RemovableMounts(system))
    if (!mount_point.empty() && drive.root == mount_point) return mount_point;
  return root;
}

std::string BrowseForCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system) {
  const std::optional<std::string> picked = browse ? browse() : std::nullopt;
  // On cancel, a folder chosen earlier stays and is returned again.
  if (picked) {
    const std::string root = CardRootOfFolder(*picked, system);
    if (!root.empty()) {
      location.chosen_folder = root;
      location.folder_chosen = true;
    }
  }
  return location.chosen_folder;
}

std::string DetectCardRoot(const FolderBrowser& browse, LocationState& location, const CardSystem& system) {
  const std::vector<std::string> cards = EnumerateCards(system);
  // Recorded before the choice, so a cancelled dialog still leaves the cards noted as found.
  NoteCardsFound(location, !cards.empty());
  const std::string root = ChooseCardRoot(cards, [&] { return BrowseForCardRoot(browse, location, system); });
  location.card_root = root;
  return root;
}

std::string FindDriveWithFolder(const std::string& relative_path, const CardSystem& system) {
  for (const RemovableMount& drive : RemovableMounts(system)) {
    // A successful stat is enough, so a file at that path counts as well as a folder.
    struct stat info {};
    if (::stat(JoinPathParts(drive.root, relative_path).c_str(), &info) == 0) return drive.root;
  }
  return {};
}

std::string DefaultOpenFolder(const CardSystem& system) {
  const std::string root = FindDriveWithFolder(kCameraFolder, system);
  return root.empty() ? std::string() : JoinPathParts(root, kCameraFolder);
}

}  // namespace tarvix
