#pragma once
// What changed between two enumerations of the card list: the cards that appeared and the cards
// that went, and whether the card holding a given file is among those that went.
#include <string>
#include <vector>

namespace tarvix {

struct CardChanges {
  std::vector<std::string> appeared;  // roots in the new list only, in its order
  std::vector<std::string> gone;      // roots in the old list only, in its order
  bool None() const { return appeared.empty() && gone.empty(); }
};

CardChanges CompareCards(const std::vector<std::string>& before, const std::vector<std::string>& after);

// The card root among `roots` that holds the path: the path itself or a folder above it, the
// deepest when roots nest; empty when none does. Paths are compared as written, made absolute and
// normal but not resolved, since a card that went can no longer be resolved: store the resolved path
// while the card is there.
std::string CardHolding(const std::string& path, const std::vector<std::string>& roots);

// Whether the card that held the path in the old list has gone; false for a path on no card.
bool IsCardOfPathGone(const std::string& path, const std::vector<std::string>& before, const CardChanges& changes);

}  // namespace tarvix
