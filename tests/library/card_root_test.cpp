#include "library/card_root.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvix {
namespace {

TEST(CardRoot, ACardsRecordingNamesItsCard) {
  struct Case {
    std::string path, card_root;
  };
  const Case cases[] = {
      {"/media/card/Event/Event_15_05_21_13_09_12.ts", "/media/card"},
      {"/media/card/Parking/Parking_15_05_21_22_15_40.ts", "/media/card"},
      {"/media/card/Rec/20150521_001/Rec_15_05_21_13_08_51.ts", "/media/card"},
      {"/media/card/Event/../Parking/./P.ts", "/media/card"},
      {"/home/me/Videos/clip.ts", ""},        // not on a card
      {"/media/card/Rec/Rec_15_05_21.ts", ""},  // recordings lie in date folders below Rec
      {"/Event/E.ts", "/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CardRootOfRecording(c.path), c.card_root) << c.path;
  // A relative path names the card below the current folder.
  EXPECT_EQ(CardRootOfRecording("card/Event/E.ts"), (std::filesystem::current_path() / "card").string());
}

}  // namespace
}  // namespace tarvix
