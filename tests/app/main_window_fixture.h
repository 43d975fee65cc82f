#pragma once
// The program's start-up run in a test process on fake USB cards, with the main window on the display and real
// players: what the main window tests start from.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "platform/fake_card_system.h"
#include "playback/viewer_state.h"
#include "playback/vlc_wrapper.h"
#include "support/temp_dir.h"

namespace tarvix::test {

// The application object as the toolkit would have it, with the card tables and the folder browser of the test.
class TestApp : public TarvixApp {
 public:
  TestApp(const wxString& recording, const CardSystem& cards) {
    command_line_recording_ = recording;
    context_.card_system = cards;
  }
  // What the folder browser answers when several cards ask for a choice, and how often it was asked.
  std::optional<std::string> browser_answer;
  int browser_calls = 0;

 protected:
  std::optional<std::string> BrowseForCardFolder() override {
    ++browser_calls;
    return browser_answer;
  }
};

class MainWindowTest : public ::testing::Test {
 protected:
  // Players of the test process play silently.
  static void SetUpTestSuite();
  void TearDown() override;

  // Adds a USB card to the fake system; returns its mount point.
  std::string AddCard(const std::string& label);
  // Adds a USB card holding the demo card's recordings; returns its mount point.
  std::string AddDemoCard(const std::string& label = "DEMO");

  // The test's own desktop folder (empty at the start of each test), where exports and snapshots go.
  std::filesystem::path Desktop() const { return desktop_.path() / "Desktop"; }
  std::filesystem::path Home() const { return desktop_.path() / "home"; }

  // Runs the start-up sequence with the fake cards and an optional command-line recording.
  void Start(const std::string& recording = "", std::optional<std::string> browser_answer = std::nullopt);

  wxMainFrame& frame() { return *app_->main_window.frame; }
  MainWindowParts& parts() { return app_->main_window; }
  Player& player(int channel) { return frame().Player(channel); }

  // A real left click (through the X server) in the middle of a control, then the toolkit's reaction.
  void Click(wxWindow* control);
  void Click(wxWindow* control, const wxPoint& point);
  void DoubleClick(wxWindow* control, const wxPoint& point);
  // A key typed through the X server (modifiers held around it) into the focused window, then the toolkit's
  // reaction: done once the key's release was handled, however long a busy machine takes to deliver it.
  void Type(int key, int modifiers = 0);
  // Waits until both players play.
  bool BothPlaying(int timeout_ms = 20000);
  // Runs the event loop until the main window has shown a state of the viewer for which `wanted` holds.
  bool WaitForShownState(const std::function<bool(const ViewerState&)>& wanted, int timeout_ms = 10000);

  TempDir desktop_;
  FakeCardSystem cards_;
  int disks_ = 0;
  std::unique_ptr<TestApp> app_;
};

}  // namespace tarvix::test
