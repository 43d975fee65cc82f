// The start-up sequence run in this process: what it builds, skins, places and registers.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <memory>

#include "app/capture_frame.h"
#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "app/wide_arguments.h"
#include "map/map_frame.h"
#include "map/map_service.h"
#include "platform/browser_pane.h"
#include "settings/set_frame.h"
#include "skin/skin_image.h"
#include "skin/skin_manager.h"
#include "skin/skin_tool.h"
#include "support/gui_helpers.h"
#include "support/page_script.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

// The application object as the toolkit would have it after Initialize with one argument.
class StartedApp : public TarvixApp {
 public:
  explicit StartedApp(const wxString& recording) { command_line_recording_ = recording; }
};

// Runs the sequence on an application object of its own while the test program's toolkit stays in charge.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    app_ = std::make_unique<StartedApp>(wxString::FromUTF8("/media/card/Event/이벤트_240501.ts"));
    wxApp::SetInstance(toolkit_app);  // constructing an application object makes it the current one
  }
  void TearDown() override {
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    if (app_ && app_->main_window.frame) app_->main_window.frame->Destroy();
    Pump();
    wxSkinManager::Free();
    app_.reset();
    wxApp::SetInstance(toolkit_app);  // and destroying one clears it
  }
  std::unique_ptr<StartedApp> app_;
};

TEST_F(StartUp, LaysOutTheMainWindowAndPlacesTheToolWindowsAroundIt) {
  ASSERT_TRUE(app_->OnInit());
  Pump();
  wxMainFrame* main = app_->main_window.frame;
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsShown());
  EXPECT_EQ(main->GetSize(), wxSize(964, 768));
  const wxRect screen = wxDisplay(0u).GetGeometry();
  const wxPoint origin = main->GetPosition();
  EXPECT_EQ(origin, wxPoint((screen.width - 964) / 2, (screen.height - 768) / 2));

  struct Expected {
    wxTopLevelWindow* window;
    wxPoint offset;
    wxSize size;
  };
  const Expected tool_windows[] = {
      {app_->map_window.frame, {964, 0}, {300, 400}},         // docked at the main window's right edge
      {app_->settings_window.frame, {280, 100}, {405, 615}},
      {app_->main_window.info, {332, 300}, {312, 195}},
  };
  for (const auto& expected : tool_windows) {
    ASSERT_NE(expected.window, nullptr);
    SCOPED_TRACE(expected.window->GetName());
    EXPECT_FALSE(expected.window->IsShown());
    EXPECT_EQ(expected.window->GetPosition(), origin + expected.offset);
    EXPECT_EQ(expected.window->GetSize(), expected.size);
    EXPECT_TRUE(expected.window->HasFlag(wxSTAY_ON_TOP));
    EXPECT_EQ(expected.window->GetParent(), main);
  }
  EXPECT_FALSE(main->HasFlag(wxSTAY_ON_TOP));
}

TEST_F(StartUp, RegistersAndSkinsEveryWindowFromTheProgramsSkinFolder) {
  ASSERT_TRUE(app_->OnInit());
  wxSkinManager* skin = wxSkinManager::Get();
  EXPECT_EQ(skin->FindRegisteredWindow("PlayerFrame"), app_->main_window.frame);
  EXPECT_EQ(skin->FindRegisteredWindow("CaptureFrame"), app_->main_window.info);
  EXPECT_EQ(skin->FindRegisteredWindow("MapFrame"), app_->map_window.frame);
  EXPECT_EQ(skin->FindRegisteredWindow("SetFrame"), app_->settings_window.frame);
  // The program folder is the one holding the running program (the test binary beside the skin folder).
  EXPECT_EQ(app_->GetProgramFolder(), wxString(BuildPath("").parent_path().string()));
  EXPECT_EQ(wxSkinTool::GetImageFolder(), app_->GetProgramFolder());
  // The main window loads its skin without masking.
  EXPECT_FALSE(skin->GetUseMaskColour());
  for (wxSkinFrame* frame : {static_cast<wxSkinFrame*>(app_->main_window.frame),
                             static_cast<wxSkinFrame*>(app_->main_window.info),
                             static_cast<wxSkinFrame*>(app_->map_window.frame),
                             static_cast<wxSkinFrame*>(app_->settings_window.frame)}) {
    SCOPED_TRACE(frame->GetName());
    EXPECT_TRUE(frame->GetSlice(kSliceTopLeft).IsOk());
    EXPECT_TRUE(frame->GetSlice(kSliceBody).IsOk());
    EXPECT_TRUE(frame->IsMovable());
    EXPECT_GT(frame->GetTitleBar().height, 0);
  }
  EXPECT_FALSE(app_->main_window.frame->IsTitleShown());
}

TEST_F(StartUp, BuildsTheMapWindowDockedBesideTheMainWindowAndLoadsItsPageOnceShown) {
  ASSERT_TRUE(app_->OnInit());
  wxMapFrame* map = app_->map_window.frame;
  wxBrowserPane* pane = app_->map_window.webbrowser;
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(wxSkinManager::Get()->FindRegisteredWindow("webbrowser"), pane);
  EXPECT_EQ(pane->GetParent(), map);
  EXPECT_EQ(map->GetBrowserPane(), pane);
  // The skin places the title picture and the pane; the layout fits the pane to the 300 by 400 window.
  wxSkinImage* title = app_->map_window.img_map_title;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(wxSkinManager::Get()->FindRegisteredWindow("img_map_title"), title);
  EXPECT_TRUE(title->GetNormalImage().IsOk());
  EXPECT_FALSE(title->IsEnabled());
  EXPECT_EQ(title->GetRect(), wxRect(12, 7, 130, 30));
  EXPECT_EQ(pane->GetRect(), wxRect(11, 46, 278, 316));
  EXPECT_TRUE(map->IsDocked());
  EXPECT_EQ(map->GetMapOffset(), wxPoint(-964, 0));
  EXPECT_EQ(map->Zoom(), 16);
  // The test user chose no map: the keyed service's page when the build has a key, else the keyless map's.
  const std::string centre = BuiltInMapService().api_key.empty()
                                 ? "var latitude = 37.343898;\nvar longitude = 127.105998;\n"
                                 : "center: new google.maps.LatLng(37.343898, 127.105998),\n";
  EXPECT_NE(map->PageText().find(centre), std::string::npos);
  // The web engine waits for the map window's first showing, and the page with it.
  EXPECT_EQ(pane->GetWebView(), nullptr);
  map->Show();
  ASSERT_NE(pane->GetWebView(), nullptr);
  EXPECT_TRUE(PumpUntil(
      [&] { return EvaluateInPage(pane->GetWebView(), "typeof move_pos") == "function"; },
      20000));
}

TEST_F(StartUp, DraggingTheMapWindowByItsTitlePictureMovesIt) {
  ASSERT_TRUE(app_->OnInit());
  wxMapFrame* map = app_->map_window.frame;
  map->SetDocked(false);
  map->Move(700, 300);
  map->Show();
  PumpUntil([] { return false; }, 500);
  // A real pointer: press on the title picture, move, release.
  const wxPoint grab = map->GetPosition() + app_->map_window.img_map_title->GetPosition() + wxPoint(20, 10);
  wxUIActionSimulator pointer;
  for (const wxPoint& step : {grab, grab + wxPoint(-20, 15), grab + wxPoint(-40, 30)}) {
    pointer.MouseMove(step);
    PumpUntil([] { return false; }, 150);
    if (step == grab) pointer.MouseDown();
  }
  pointer.MouseUp();
  EXPECT_TRUE(PumpUntil([&] { return map->GetPosition() == wxPoint(660, 330); }, 2000)) << map->GetPosition().x;
}

TEST_F(StartUp, HandsTheCommandLineRecordingsFolderToTheMainWindow) {
  ASSERT_TRUE(app_->OnInit());
  EXPECT_EQ(app_->main_window.frame->GetCurrentFolder(), "/media/card/Event");
}

TEST(ProgramFolder, IsTheAbsoluteFolderOfTheProgramPath) {
  const wxString cwd = wxGetCwd();
  EXPECT_EQ(TarvixApp::ProgramFolderOf("/opt/tarvix/tarvix"), "/opt/tarvix");
  EXPECT_EQ(TarvixApp::ProgramFolderOf("/opt/x/../tarvix/./tarvix"), "/opt/tarvix");
  EXPECT_EQ(TarvixApp::ProgramFolderOf("build/tarvix"), cwd + "/build");
  EXPECT_EQ(TarvixApp::ProgramFolderOf("~/bin/tarvix"), wxGetHomeDir() + "/bin");
}

TEST(WideArguments, ReadsArgumentsAsUtf8WhateverTheLocale) {
  char program[] = "tarvix";
  char korean[] = "/media/카드/Event/녹화.ts";
  char legacy[] = "\xb3\xec.ts";  // not UTF-8 (a legacy Korean code page)
  char* argv[] = {program, korean, legacy, nullptr};
  WideArguments arguments(3, argv);
  EXPECT_EQ(arguments.Count(), 3);
  EXPECT_EQ(wxString(arguments.Values()[0]), "tarvix");
  EXPECT_EQ(wxString(arguments.Values()[1]), wxString::FromUTF8("/media/카드/Event/녹화.ts"));
  // Kept so that it names the same file again.
  EXPECT_STREQ(wxString(arguments.Values()[2]).fn_str(), legacy);
  EXPECT_EQ(arguments.Values()[3], nullptr);
}

}  // namespace
}  // namespace tarvix::test
