// The desktop's media keys and sound menu drive the main window through the media-player interface (MPRIS) on the
// test's own session bus, called with gdbus as a desktop calls it; what the interface tells follows the window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/playback_window_fixture.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

// Each check runs gdbus as a separate process while the test keeps the window's event loop
// turning, so that the window can answer the call it is being tested with. Calls and property
// reads both go through one helper, which hands back the printed reply as text to be searched.
// Replies share one scratch file, overwritten each time, so calls must follow one another.
class MediaKeys : public MainWindowPlayback {
 protected:
  // Runs gdbus against the player while the window goes on answering; its output, or nothing when it failed.
  std::optional<std::string> Gdbus(const std::vector<std::string>& arguments) {
    const auto out = scratch_.path() / "out.txt", errors = scratch_.path() / "err.txt";
    // The shell takes the first word after the script as $0, here the output path, and the rest as
    // "$@", so each argument reaches gdbus whole. With exec the exit code is that of gdbus itself.
    std::vector<std::string> words = {"-c", "exec gdbus \"$@\" > \"$0\"", out.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    ChildProcess run("/bin/sh", words, {}, errors);
    if (!run.Started()) return std::nullopt;
    // Pumping comes before Wait because blocking here would stop the window from replying.
    PumpUntil([&] { return !run.Running(); }, 30000);
    const std::optional<int> code = run.Wait(std::chrono::seconds(1));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // No exit code means gdbus was still running after both waits, which counts as a failure too.
    if (!code || *code != 0) {
      std::ifstream err(errors);
      ADD_FAILURE() << "gdbus failed: " << err.rdbuf();
      return std::nullopt;
    }
    return text.str();
  }
  std::optional<std::string> Call(const std::string& method) {
    return Gdbus({"call", "--session", "--dest", "org.mpris.MediaPlayer2.tarvix", "--object-path",
                  "/org/mpris/MediaPlayer2", "--method", "org.mpris.MediaPlayer2.Player." + method});
  }
  std::string Property(const std::string& interface, const std::string& name) {
    // A failed read gives an empty text, which matches no search, but Gdbus has already recorded a
    // test failure, even inside a polling loop.
    return Gdbus({"call", "--session", "--dest", "org.mpris.MediaPlayer2.tarvix", "--object-path",
                  "/org/mpris/MediaPlayer2", "--method", "org.freedesktop.DBus.Properties.Get", interface, name})
        .value_or("");
  }
  std::string PlayerProperty(const std::string& name) { return Property("org.mpris.MediaPlayer2.Player", name); }

  TempDir scratch_;
};

TEST_F(MediaKeys, PlayPauseNextAndPreviousDriveTheWindowAndItsRecordingIsNamed) {
  // Two recordings are the fewest that let Next and Previous show a change of name.
  AddEventCard(2);
  Start();
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  ASSERT_TRUE(PumpUntil([&] { return PlayerProperty("PlaybackStatus").find("'Playing'") != std::string::npos; }, 15000))
      << PlayerProperty("PlaybackStatus");
  EXPECT_NE(PlayerProperty("Metadata").find("'xesam:title': <'" + names_[0] + "'>"), std::string::npos)
      << PlayerProperty("Metadata");
  EXPECT_NE(Property("org.mpris.MediaPlayer2", "Identity").find("'Tarvix'"), std::string::npos);

  ASSERT_TRUE(Call("PlayPause"));
  EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.front_state == kStatePaused; }));
  // Read once without polling, so the property must already agree when the window shows the pause.
  EXPECT_NE(PlayerProperty("PlaybackStatus").find("'Paused'"), std::string::npos);
  // Pause while paused stays paused; Play plays.
  ASSERT_TRUE(Call("Pause"));
  ASSERT_TRUE(Call("Play"));
  EXPECT_TRUE(WaitForShownState([](const ViewerState& s) { return s.front_state == kStatePlaying; }));

  ASSERT_TRUE(Call("Next"));
  EXPECT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_name == names_[1]; }));
  // The metadata gets its own wait, as it may follow the window's name later.
  EXPECT_TRUE(PumpUntil([&] { return PlayerProperty("Metadata").find(names_[1]) != std::string::npos; }, 10000))
      << PlayerProperty("Metadata");
  ASSERT_TRUE(Call("Previous"));
  EXPECT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_name == names_[0]; }));

  ASSERT_TRUE(Call("Stop"));
  EXPECT_TRUE(PumpUntil([&] { return PlayerProperty("PlaybackStatus").find("'Stopped'") != std::string::npos; }, 15000))
      << PlayerProperty("PlaybackStatus");
}

}  // namespace
}  // namespace tarvix::test
