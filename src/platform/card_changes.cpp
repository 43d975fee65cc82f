/*
 * Compares lists of card roots by exact text and finds the root a path lies under. To tell whether
 * a path's card went, the root is looked up in the old list, as the new one no longer names it,
 * and then sought among the gone roots.
 */
#include "platform/card_changes.h"

#include <algorithm>
#include <filesystem>

#include "platform/mount_table.h"

namespace tarvix {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<std::string> Missing(const std::vector<std::string>& from, const std::vector<std::string>& in) {
  std::vector<std::string> missing;
  for (const std::string& root : from)
    if (!Contains(in, root)) missing.push_back(root);
  return missing;
}

// "/media/u/CARD/./Rec/../Event/" and "/media/u/CARD/Event" are the same place; a relative path is
// taken from the working folder, as opening it did.
std::string NormalPath(const std::string& path) {
  std::error_code ignored;
  // On failure absolute() gives an empty path here instead of throwing. lexically_normal() can
  // leave a trailing slash, so the loop strips it.
  std::string normal = std::filesystem::absolute(path, ignored).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace

CardChanges CompareCards(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  return {Missing(after, before), Missing(before, after)};
}

std::string CardHolding(const std::string& path, const std::vector<std::string>& roots) {
  if (path.empty()) return {};
  const std::string place = NormalPath(path);
  std::string holder;
  std::size_t holder_depth = 0;
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    const std::string normal_root = NormalPath(root);
    // Matching roots all lie on one path, so the longer is the deeper: /media/u/CARD (13) beats
    // /media/u (8) in either order.
    if (IsAtOrBelow(place, normal_root) && normal_root.size() >= holder_depth) {
      // Kept as listed, not normalized, so that an exact search of the gone roots finds it.
      holder = root;
      holder_depth = normal_root.size();
    }
  }
  return holder;
}

bool IsCardOfPathGone(const std::string& path, const std::vector<std::string>& before, const CardChanges& changes) {
  const std::string card = CardHolding(path, before);
  return !card.empty() && Contains(changes.gone, card);
}

}  // namespace tarvix
