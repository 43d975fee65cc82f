#pragma once
// Where the recordings and the camera's settings live: the card found at start-up, and a folder the user picked.
#include <string>

namespace tarvix {

struct LocationState {
  // Mount point of the card chosen at start-up, without trailing '/'; empty when none was found.
  std::string card_root;
  // Set whenever a card enumeration finds at least one card; never cleared.
  bool card_detected = false;
  // Folder picked by the user that takes the place of the card root when writing settings.
  std::string chosen_folder;
  // Set whenever a folder is picked; never cleared.
  bool folder_chosen = false;
};

// Records that an enumeration of the cards found at least one.
inline void NoteCardsFound(LocationState& location, bool found) {
  if (found) location.card_detected = true;
}

}  // namespace tarvix
