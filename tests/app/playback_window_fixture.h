#pragma once
// The main window on a card of event recordings made by the recording maker, with their ground truth, and ways to
// read what the telemetry texts show.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window_fixture.h"
#include "recording_kit/ground_truth.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_slider.h"
#include "support/gui_helpers.h"
#include "telemetry/maker_recordings.h"
#include "telemetry/telemetry_sample.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix::test {

inline std::string Label(const wxStaticText* text) { return text->GetLabel().utf8_string(); }

// Seconds of a "%02d:%02d" text (a leading '/' skipped).
inline int SecondsOf(std::string text) {
  if (!text.empty() && text[0] == '/') text.erase(0, 1);
  int minutes = -1, seconds = -1;
  if (std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
  return minutes * 60 + seconds;
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class MainWindowPlayback : public MainWindowTest {
 protected:
  // A card whose Event folder holds `count` recordings of the maker (three seconds each), one minute apart.
  std::string AddEventCard(int count) {
    const std::string card = AddCard("EVENTS");
    std::filesystem::create_directories(card + "/Event");
    for (int i = 0; i < count; ++i) {
      const std::string name = "Event_15_05_21_13_0" + std::to_string(i) + "_00.ts";
      const std::filesystem::path made = MakeTestRecording(made_, name, {"--seed", std::to_string(i + 1)});
      std::filesystem::copy_file(made, card + "/Event/" + name);
      truths_.emplace_back();
      EXPECT_TRUE(kit::ReadGroundTruth(std::filesystem::path(made).replace_extension(".truth").string(), &truths_.back()));
      names_.push_back(name);
    }
    return card;
  }

  // The row of the ground truth whose position and speed texts are shown, if any.
  std::optional<std::size_t> ShownPositionRow(const kit::GroundTruth& truth, SpeedUnit unit) {
    const std::string shown[] = {Label(parts().btxt_gpslat), Label(parts().btxt_gpslon), Label(parts().btxt_gpsspeed)};
    for (std::size_t j = 0; j < truth.samples.size(); ++j) {
      const PositionTexts want = PositionDisplayTexts(FixOfRecord(truth.samples[j].gps), unit);
      if (shown[0] == want.latitude && shown[1] == want.longitude && shown[2] == want.speed) return j;
    }
    return std::nullopt;
  }

  // The row of the ground truth whose G-sensor texts are shown, if any.
  std::optional<std::size_t> ShownGSensorRow(const kit::GroundTruth& truth) {
    const std::string shown[] = {Label(parts().btxt_gsensor_x), Label(parts().btxt_gsensor_y),
                                 Label(parts().btxt_gsensor_z)};
    for (std::size_t j = 0; j < truth.samples.size(); ++j) {
      const GSensorTexts want = GSensorDisplayTexts(GSensorSample{GSensorCountsOf(truth.samples[j].gsensor), 0});
      if (shown[0] == want.x && shown[1] == want.y && shown[2] == want.z) return j;
    }
    return std::nullopt;
  }

  void MoveSlider(wxSkinFilledSlider* slider, int value) {
    slider->SetValue(value);
    SendSliderUpdated(*slider, value);
    Pump();
  }

  bool BothIn(int state, int timeout_ms = 5000) {
    return PumpUntil([&] { return player(0).GetState() == state && player(1).GetState() == state; }, timeout_ms);
  }

  TempDir made_;
  std::vector<kit::GroundTruth> truths_;
  std::vector<std::string> names_;
};

}  // namespace tarvix::test
