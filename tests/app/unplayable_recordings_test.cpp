// Damaged recordings on a card, as a camera leaves them (zero bytes after power was lost, cut short, random bytes,
// something else under a recording's name), played with the real players: automatic advance steps over them with
// a note in the window and goes on to the end of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/playback_note_view.h"
#include "app/playback_window_fixture.h"
#include "skin/screen_pixels.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

class UnplayableRecordings : public MainWindowPlayback {
 protected:
  // Writes one Event recording of the card: the maker's, or `damage` applied to it.
  enum class Damage { kNone, kZeroBytes, kCutShort, kRandomBytes, kText, kNoTelemetry };
  void AddRecording(const std::string& card, int minute, Damage damage) {
    const std::string name = "Event_15_05_21_13_0" + std::to_string(minute) + "_00.ts";
    const fs::path target = fs::path(card) / "Event" / name;
    fs::create_directories(target.parent_path());
    std::vector<std::string> options = {"--seed", std::to_string(minute + 1)};
    if (damage == Damage::kNoTelemetry) options.push_back("--no-telemetry");
    const fs::path made = MakeTestRecording(made_, name, options);
    std::ofstream out(target, std::ios::binary);
    const std::string good = Slurp(made);
    switch (damage) {
      case Damage::kNone:
      case Damage::kNoTelemetry: out << good; break;
      case Damage::kZeroBytes: break;
      case Damage::kCutShort: out << good.substr(0, good.size() / 3); break;
      case Damage::kRandomBytes: {
        std::mt19937 random(7);
        std::string bytes(300000, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        out << bytes;
        break;
      }
      case Damage::kText: out << "not a recording, only a text file named like one\n"; break;
    }
    names_.push_back(name);
  }

  std::string NoteShown() { return frame().Note().Text().utf8_string(); }
};

// The advance used to stop for good at the zero-byte recording, with black panes and no word.
TEST_F(UnplayableRecordings, AutomaticAdvancePlaysThroughACardOfDamagedRecordingsToItsEnd) {
  const std::string card = AddCard("DAMAGED");
  const Damage card_order[] = {Damage::kNone,        Damage::kZeroBytes, Damage::kCutShort,
                               Damage::kRandomBytes, Damage::kText,      Damage::kNone};
  for (int i = 0; i < 6; ++i) AddRecording(card, i, card_order[i]);
  Start();
  Click(parts().btn_event);
  ASSERT_EQ(frame().GetCurrentName(), names_[0]);
  ASSERT_TRUE(BothPlaying());
  EXPECT_EQ(NoteShown(), "");

  // The recording cut short plays what it has; the three the library cannot open are stepped over.
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[2]; }, 60000))
      << "still at " << frame().GetCurrentName();
  EXPECT_EQ(NoteShown(), "Skipped " + names_[1] + ": empty file");
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[5]; }, 60000))
      << "still at " << frame().GetCurrentName();
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(NoteShown(), "Skipped 2 recordings that cannot be played (last " + names_[4] +
                             ": damaged or not a recording)");
  // The note stands over the bottom of the front pane, not behind the video the library draws there.
  const wxRect pane = parts().videoplayer0->GetRect();
  EXPECT_TRUE(WaitForWindowPixel(frame(), wxPoint(pane.x + 2, pane.GetBottom() - 2), wxColour(24, 24, 24)));

  // The end of the last good one goes round to the first, and the note goes with the recording it was about.
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[0]; }, 60000))
      << "still at " << frame().GetCurrentName();
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(NoteShown(), "");
}

// Next and Previous step over a recording that cannot be played in their own direction; a list of nothing else
// stops after one turn and says so.
TEST_F(UnplayableRecordings, NextAndPreviousStepOverItAndAListOfNothingElseStops) {
  const std::string card = AddCard("DAMAGED");
  AddRecording(card, 0, Damage::kNone);
  AddRecording(card, 1, Damage::kZeroBytes);
  AddRecording(card, 2, Damage::kNone);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  Click(parts().btn_next);
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[2] && NoteShown() != ""; }, 30000))
      << "at " << frame().GetCurrentName();
  EXPECT_TRUE(BothPlaying());
  Click(parts().btn_re);
  EXPECT_TRUE(PumpUntil([&] { return frame().GetCurrentName() == names_[0] && NoteShown() != ""; }, 30000))
      << "at " << frame().GetCurrentName();
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(NoteShown(), "Skipped " + names_[1] + ": empty file");

  const std::string broken = AddCard("BROKEN");
  AddRecording(broken, 3, Damage::kZeroBytes);
  AddRecording(broken, 4, Damage::kRandomBytes);
  fs::remove_all(fs::path(card) / "Event");
  fs::rename(fs::path(broken) / "Event", fs::path(card) / "Event");
  Click(parts().btn_event);
  EXPECT_TRUE(PumpUntil([&] { return NoteShown().rfind("None of these recordings can be played", 0) == 0; }, 30000))
      << NoteShown();
  EXPECT_FALSE(frame().ShownState().panes_shown);
  EXPECT_NE(player(0).GetState(), kStatePlaying);
}

// A recording without GPS, and one that cannot be played, show no position: dashes, not the map's start position
// as if it were the car's. The window says why a recording cannot be played, and why FORMAT cannot run.
TEST_F(UnplayableRecordings, NoPositionIsShownWithoutGpsAndTheWindowSaysWhatCannotBeDone) {
  const std::string card = AddCard("PLAIN");
  AddRecording(card, 0, Damage::kNoTelemetry);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  ASSERT_TRUE(PumpUntil([&] { return frame().ShownState().telemetry_status == TelemetryStatus::kLoaded; }, 15000));
  EXPECT_EQ(Label(parts().btxt_gpslat), "-");
  EXPECT_EQ(Label(parts().btxt_gpslon), "-");
  EXPECT_EQ(Label(parts().btxt_gpsspeed), "  -");

  fs::remove_all(fs::path(card) / "Event");
  AddRecording(card, 1, Damage::kZeroBytes);
  Click(parts().btn_event);
  EXPECT_TRUE(PumpUntil([&] { return NoteShown() == names_[1] + " cannot be played: empty file"; }, 15000))
      << NoteShown();
  EXPECT_EQ(parts().txt_filename->GetLabel(), names_[1]);
  EXPECT_EQ(Label(parts().btxt_gpslat), "-");
  EXPECT_EQ(Label(parts().btxt_gpslon), "-");
  EXPECT_FALSE(parts().videoplayer0->IsShown());

  // No USB card reader holds a card: FORMAT has nothing to format, and says so instead of doing nothing.
  cards_.Unmount(card);
  Click(parts().btn_format);
  EXPECT_EQ(NoteShown(), names_[1] + " cannot be played: empty file") << "the recording's note comes first";
  Click(parts().btn_park);  // an empty list: nothing to say about recordings
  Click(parts().btn_format);
  EXPECT_EQ(NoteShown(), "FORMAT: no memory card in a USB card reader to format");
}

}  // namespace
}  // namespace tarvix::test
