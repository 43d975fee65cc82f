// A clip with the picture adjustments looks as the player shows them: the media library's adjust filter on a real
// player and the clip's own filter, compared on the four coloured quarters of a maker recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "clip/clip_export.h"
#include "clip/clip_test_kit.h"
#include "playback/vlc_wrapper.h"
#include "playback/x_test_window.h"
#include "telemetry/maker_recordings.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tarvix {
namespace {

constexpr int kWidth = 320, kHeight = 180;

// The middle of each quarter: red, green, blue, yellow.
const ClipBox kQuarters[] = {{40, 20, 80, 50}, {200, 20, 80, 50}, {40, 110, 80, 50}, {200, 110, 80, 50}};

// Polls `done` until it holds; false when the time runs out.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

bool Near(const test::Rgb& a, const test::Rgb& b, double within) {
  return std::abs(a.r - b.r) <= within && std::abs(a.g - b.g) <= within && std::abs(a.b - b.b) <= within;
}

TEST(AdjustedClip, LooksAsThePlayerShowsTheAdjustedPicture) {
  test::XTestWindow window(kWidth, kHeight);
  ASSERT_TRUE(window.IsOpen()) << "no X display";
  test::TempDir dir;
  const fs::path recording = dir.path() / "Rec_24_01_01_12_00_00.ts";
  const test::RunResult made =
      test::RunProgram({test::BuildPath("make-recording").string(), "recording", recording.string(),
                        "--front-quarters", "--size", "320x180", "--seconds", "30"});
  ASSERT_EQ(made.status, 0) << made.err;
  VLCWrapper player(0);
  player.SetXWindow(window.Id());
  ASSERT_TRUE(player.Open(recording.string(), recording.filename().string()));
  player.Play();
  const fs::path shown = dir.path() / "shown.png";
  ASSERT_TRUE(WaitUntil([&] { return player.TakeSnapshot(shown.string(), 0, 0); }, 30s));

  const PictureAdjustments cases[] = {
      {0.5f, 1, 1, 1}, {1.5f, 1, 1, 1}, {1, 0.5f, 1, 1}, {1, 1.5f, 1, 1},
      {1, 1, 2, 1},    {1, 1, 0.5f, 1}, {1, 1, 1, 0},    {1, 1, 1, 2},
  };
  for (const PictureAdjustments& adjust : cases) {
    SCOPED_TRACE(testing::Message() << "brightness " << adjust.brightness << " contrast " << adjust.contrast
                                    << " gamma " << adjust.gamma << " saturation " << adjust.saturation);
    ClipRequest request;
    request.input_path = recording.string();
    request.to_ms = 400;
    request.layout = ClipLayout::kSideBySide;  // nothing over the front picture
    request.front_adjustments = adjust;
    request.output_path = (dir.path() / "clip.mp4").string();
    const std::atomic<bool> cancel{false};
    ASSERT_EQ(ExportClip(request, nullptr, cancel).outcome, ClipOutcome::kDone);
    const test::RgbImage clip = test::DecodeFrame(request.output_path, 5);
    ASSERT_GT(clip.width, 0);

    // The player takes the adjustments from its next picture on: its snapshot comes to show them.
    player.SetAdjustments(adjust);
    bool alike = false;
    std::string seen;
    WaitUntil(
        [&] {
          if (!player.TakeSnapshot(shown.string(), 0, 0)) return false;
          const test::RgbImage picture = test::DecodeFrame(shown, 0);
          if (picture.width != kWidth) return false;
          alike = true;
          seen.clear();
          for (const ClipBox& quarter : kQuarters) {
            const test::Rgb on_screen = test::MeanColour(picture, quarter);
            const test::Rgb in_clip = test::MeanColour(clip, quarter);
            // Within what the clip's H.264 compression moves a plain colour.
            alike = alike && Near(on_screen, in_clip, 8);
            seen += " shown " + std::to_string(int(on_screen.r)) + "," + std::to_string(int(on_screen.g)) + "," +
                    std::to_string(int(on_screen.b)) + " clip " + std::to_string(int(in_clip.r)) + "," +
                    std::to_string(int(in_clip.g)) + "," + std::to_string(int(in_clip.b)) + ";";
          }
          return alike;
        },
        20s);
    EXPECT_TRUE(alike) << seen;
  }
}

}  // namespace
}  // namespace tarvix
