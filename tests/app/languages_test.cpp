// The program in the desktop's language: started on a Korean desktop its buttons' words, tooltips and messages read
// in Korean from the catalog; on an English one they are the skin's own words. Everything else on the screen is the
// same in both: only the labels' own drawing changes.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/tooltip.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desk_window_fixture.h"
#include "app/main_frame.h"
#include "app/tarvix_app.h"
#include "settings/set_frame.h"
#include "skin/button_labels.h"
#include "skin/skin_button.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_manager.h"
#include "support/gui_helpers.h"
#include "support/modal_dialogs.h"
#include "support/x11_windows.h"

namespace tarvix::test {
namespace {

class StartedApp : public TarvixApp {};

// Starts the program's windows in this process with only LANG set for the language, as a desktop session sets it.
class LanguageStart {
 public:
  explicit LanguageStart(const char* lang) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    setenv("LANG", lang, 1);
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    app_ = std::make_unique<StartedApp>();
    wxApp::SetInstance(toolkit_app);
    started_ = app_->OnInit();
    Pump();
  }
  ~LanguageStart() {
    wxAppConsole* const toolkit_app = wxApp::GetInstance();
    if (app_->main_window.frame) app_->main_window.frame->Destroy();
    Pump();
    wxSkinManager::Free();
    app_.reset();
    wxApp::SetInstance(toolkit_app);
  }
  bool Started() const { return started_; }
  TarvixApp& App() { return *app_; }
  wxSkinButton& Button(const char* name) {
    return *dynamic_cast<wxSkinButton*>(wxSkinManager::Get()->FindRegisteredWindow(name));
  }

 private:
  std::unique_ptr<StartedApp> app_;
  bool started_ = false;
};

bool SameImage(const ScreenImage& a, const ScreenImage& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i].red != b.pixels[i].red || a.pixels[i].green != b.pixels[i].green ||
        a.pixels[i].blue != b.pixels[i].blue)
      return false;
  }
  return true;
}

// The main window as the screen shows it once it is drawn: the open button's icon shows, and two looks in a row
// are the same.
std::optional<ScreenImage> MainWindowOnScreen(TarvixApp& app, wxWindow& open_button) {
  wxWindow& main = *app.main_window.frame;
  std::optional<ScreenImage> last;
  const auto drawn = [&] {
    const std::optional<wxRect> rect = OnScreen(main);
    if (!rect) return false;
    std::optional<ScreenImage> now = CaptureScreen(rect->x, rect->y, rect->width, rect->height);
    if (!now) return false;
    const wxRect button = open_button.GetRect().Intersect(wxRect(0, 0, now->width, now->height));
    bool icon = false;
    for (int y = button.y; y < button.GetBottom() && !icon; ++y)
      for (int x = button.x; x < button.GetRight() && !icon; ++x) icon = now->pixels[y * now->width + x].red > 150;
    const bool stable = last && SameImage(*last, *now) && icon;
    last = std::move(now);
    return stable;
  };
  if (!PumpUntil(drawn, 30000)) return std::nullopt;
  return last;
}

// The main window's shown buttons whose words the program draws.
std::vector<wxSkinButton*> LabelledButtons(wxWindow& main) {
  std::vector<wxSkinButton*> buttons;
  for (const std::string& name : wxSkinLabels::Shared().Names()) {
    auto* button = dynamic_cast<wxSkinButton*>(wxSkinManager::Get()->FindRegisteredWindow(wxString::FromUTF8(name)));
    if (button && button->GetParent() == &main && button->IsShown()) buttons.push_back(button);
  }
  return buttons;
}

struct Expected {
  const char* name;
  const char* english;
  const char* korean;
};
const Expected kWords[] = {
    {"btn_fileopen", "OPEN", "열기"},       {"btn_capture", "SNAPSHOT", "스냅샷"},
    {"btn_allfile", "ALL", "전체"},         {"btn_park", "PARKING", "주차"},
    {"btn_info_remove_card", "REMOVE CARD SAFELY", "카드 안전하게 제거"},
};

TEST(Languages, AKoreanDesktopReadsTheCatalogsWordsAndMessages) {
  LanguageStart start("ko_KR.UTF-8");
  ASSERT_TRUE(start.Started());
  for (const Expected& word : kWords) EXPECT_EQ(start.Button(word.name).GetLabel(), wxString::FromUTF8(word.korean));
  ASSERT_NE(start.Button("btn_play").GetToolTip(), nullptr);
  EXPECT_EQ(start.Button("btn_play").GetToolTip()->GetTip(), wxString::FromUTF8("재생 또는 일시 정지 (Space)"));
  // The camera maker's own Korean message (its list header is drawn, and checked on the screen below).
  AnsweredDialogs dialogs(wxID_OK);
  wxCommandEvent save(wxEVT_BUTTON, start.App().settings_window.btn_setsave->GetId());
  save.SetEventObject(start.App().settings_window.btn_setsave);
  start.App().settings_window.btn_setsave->ProcessWindowEvent(save);
  ASSERT_EQ(dialogs.texts.size(), 1u);  // no card and no folder on this desktop: nowhere to write
  EXPECT_EQ(dialogs.texts[0], wxString::FromUTF8("경로를 확인 바랍니다."));
  EXPECT_EQ(dialogs.titles[0], wxString::FromUTF8("설정"));
}

TEST(Languages, AnEnglishDesktopReadsTheSkinsOwnWords) {
  LanguageStart start("C");
  ASSERT_TRUE(start.Started());
  for (const Expected& word : kWords) EXPECT_EQ(start.Button(word.name).GetLabel(), word.english);
  EXPECT_EQ(start.Button("btn_play").GetToolTip()->GetTip(), "Play or pause (Space)");
}

TEST(Languages, OnlyTheLabelsDrawingDiffersBetweenTheLanguages) {
  struct Shown {
    ScreenImage image;
    std::vector<wxRect> labelled;  // in the window's pixels
    std::vector<wxString> names;
  };
  const auto show = [](const char* lang) {
    LanguageStart start(lang);
    EXPECT_TRUE(start.Started());
    std::optional<ScreenImage> image = MainWindowOnScreen(start.App(), start.Button("btn_fileopen"));
    EXPECT_TRUE(image);
    Shown shown{image.value_or(ScreenImage{}), {}, {}};
    for (wxSkinButton* button : LabelledButtons(*start.App().main_window.frame)) {
      shown.labelled.push_back(button->GetRect());
      shown.names.push_back(button->GetLabel());
    }
    shown.labelled.push_back(start.App().main_window.img_list_title_listctrl->GetRect());
    shown.names.push_back("the list's header");
    // The window's own words, where they stand in either language.
    wxClientDC dc(start.App().main_window.frame);
    for (const wxSkinLabelLook& look : wxSkinLabels::Shared().FrameLabels("PlayerFrame")) {
      wxRect both = SkinLabelBounds(dc, look.english, look);
      both.Union(SkinLabelBounds(dc, wxGetTranslation(look.english), look));
      shown.labelled.push_back(both.Inflate(2));
      shown.names.push_back(look.english);
    }
    return shown;
  };
  const Shown english = show("C"), korean = show("ko_KR.UTF-8");
  ASSERT_GE(english.labelled.size(), 30u);  // the toolbar's, the list tabs', the list's header, the window's words
  ASSERT_EQ(english.labelled.size(), korean.labelled.size());
  ASSERT_EQ(english.image.width, korean.image.width);
  ASSERT_EQ(english.image.height, korean.image.height);
  ASSERT_GT(english.image.width, 0);
  const auto same = [&](int x, int y) {
    const Rgb &a = english.image.pixels[y * english.image.width + x], &b = korean.image.pixels[y * korean.image.width + x];
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  };
  std::vector<int> differing(english.labelled.size(), 0);
  int differing_elsewhere = 0;
  for (int y = 0; y < english.image.height; ++y) {
    for (int x = 0; x < english.image.width; ++x) {
      if (same(x, y)) continue;
      bool in_label = false;
      for (std::size_t i = 0; i < english.labelled.size(); ++i) {
        if (english.labelled[i].Union(korean.labelled[i]).Contains(x, y)) ++differing[i], in_label = true;
      }
      if (!in_label) ++differing_elsewhere;
    }
  }
  EXPECT_EQ(differing_elsewhere, 0);
  for (std::size_t i = 0; i < differing.size(); ++i) {
    SCOPED_TRACE(english.names[i].utf8_string());
    EXPECT_GT(differing[i], 10);
  }
}

}  // namespace
}  // namespace tarvix::test
