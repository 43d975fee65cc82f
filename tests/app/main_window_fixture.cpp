#include "app/main_window_fixture.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "app/demo_card.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/local_map_tiles.h"

namespace tarvix::test {
namespace {

// Counts the left button's releases handled anywhere in the program while it exists.
class ButtonReleases : public wxEventFilter {
 public:
  ButtonReleases() { wxEvtHandler::AddFilter(this); }
  ~ButtonReleases() override { wxEvtHandler::RemoveFilter(this); }
  ButtonReleases(const ButtonReleases&) = delete;
  ButtonReleases& operator=(const ButtonReleases&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_LEFT_UP) ++count;
    return Event_Skip;
  }
  int count = 0;
};

// Counts the releases of one key handled anywhere in the program while it exists.
class KeyReleases : public wxEventFilter {
 public:
  explicit KeyReleases(int key) : key_code_(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) {
    wxEvtHandler::AddFilter(this);
  }
  ~KeyReleases() override { wxEvtHandler::RemoveFilter(this); }
  KeyReleases(const KeyReleases&) = delete;
  KeyReleases& operator=(const KeyReleases&) = delete;
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == key_code_) ++count;
    return Event_Skip;
  }
  int count = 0;

 private:
  const int key_code_;  // letters' key codes are their capitals
};

}  // namespace

void MainWindowTest::SetUpTestSuite() {
  setenv("ALSA_CONFIG_PATH", TARVIX_SOURCE_DIR "/tests/playback/null-audio.conf", 1);
  setenv("PULSE_SERVER", "unix:/nonexistent", 1);
}

void MainWindowTest::TearDown() {
  wxAppConsole* const toolkit_app = wxApp::GetInstance();
  if (app_ && app_->main_window.frame) app_->main_window.frame->Destroy();
  Pump();
  wxSkinManager::Free();
  app_.reset();
  wxApp::SetInstance(toolkit_app);  // destroying an application object clears the current one
}

std::string MainWindowTest::AddCard(const std::string& label) {
  const std::string disk = "sd" + std::string(1, static_cast<char>('b' + disks_++));
  return cards_.AddMountedDisk({disk, Bus::Usb}, label);
}

std::string MainWindowTest::AddDemoCard(const std::string& label) {
  const std::string root = AddCard(label);
  CopyDemoCard(root);
  return root;
}

void MainWindowTest::Start(const std::string& recording, std::optional<std::string> browser_answer) {
  // Never the user's desktop: the XDG user folders point at the test's own.
  std::filesystem::create_directories(Desktop());
  std::filesystem::create_directories(desktop_.path() / "config");
  setenv("XDG_CONFIG_HOME", (desktop_.path() / "config").c_str(), 1);
  KeepMapTilesLocal(desktop_.path() / "config");
  setenv("XDG_DESKTOP_DIR", Desktop().c_str(), 1);
  // Saves that cannot go to the desktop go below the home folder: the test's own.
  std::filesystem::create_directories(Home());
  setenv("HOME", Home().c_str(), 1);
  wxAppConsole* const toolkit_app = wxApp::GetInstance();
  app_ = std::make_unique<TestApp>(wxString::FromUTF8(recording), cards_.system());
  app_->browser_answer = std::move(browser_answer);
  wxApp::SetInstance(toolkit_app);  // constructing an application object makes it the current one
  ASSERT_TRUE(app_->OnInit());
  frame().Raise();
  PumpUntil([&] { return frame().IsShownOnScreen(); });
  Pump();
}

void MainWindowTest::Click(wxWindow* control) {
  const wxSize size = control->GetClientSize();
  Click(control, wxPoint(size.x / 2, size.y / 2));
}

void MainWindowTest::Click(wxWindow* control, const wxPoint& point) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(control->ClientToScreen(point));
  Pump();
  const ButtonReleases releases;
  mouse.MouseClick();
  // What the click does is done once its release was handled; on a busy machine that takes longer than a moment.
  PumpUntil([&] { return releases.count >= 1; }, 5000);
  PumpUntil([] { return false; }, 150);
}

void MainWindowTest::DoubleClick(wxWindow* control, const wxPoint& point) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(control->ClientToScreen(point));
  Pump();
  const ButtonReleases releases;
  mouse.MouseDblClick();
  PumpUntil([&] { return releases.count >= 2; }, 5000);
  PumpUntil([] { return false; }, 150);
}

void MainWindowTest::Type(int key, int modifiers) {
  wxUIActionSimulator keyboard;
  const KeyReleases releases(key);
  keyboard.Char(key, modifiers);
  // The press is handled before its release; what it started is then on its way.
  EXPECT_TRUE(PumpUntil([&] { return releases.count >= 1; }, 10000)) << "the key's release never arrived: " << key;
  Pump();
}

bool MainWindowTest::WaitForShownState(const std::function<bool(const ViewerState&)>& wanted, int timeout_ms) {
  return PumpUntil([&] { return wanted(frame().ShownState()); }, timeout_ms);
}

bool MainWindowTest::BothPlaying(int timeout_ms) {
  return PumpUntil([&] { return player(0).GetState() == kStatePlaying && player(1).GetState() == kStatePlaying; },
                   timeout_ms);
}

}  // namespace tarvix::test
