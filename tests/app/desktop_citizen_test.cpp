// The main window among the desktop's other programs: recordings and card folders dropped on it from a file
// manager, the open dialog's filter taking .ts names in any case, and the program's icon on the window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dnd.h>
#include <wx/filedlg.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/desk_window_fixture.h"
#include "app/playback_window_fixture.h"
#include "skin/skin_list_ctrl.h"
#include "support/modal_dialogs.h"
#include "support/x11_windows.h"

// Last: its macros (None, Status) clash with the names of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

class DesktopCitizen : public MainWindowPlayback {
 protected:
  // The drop target as a drag from a file manager meets it: entered, moved over, dropped.
  bool Drop(const fs::path& path) {
    auto* target = dynamic_cast<wxFileDropTarget*>(frame().GetDropTarget());
    if (!target) return false;
    const wxPoint over(320, 200);
    target->OnEnter(over.x, over.y, wxDragCopy);
    if (target->OnDragOver(over.x, over.y, wxDragCopy) == wxDragNone) return false;
    if (!target->OnDrop(over.x, over.y)) return false;
    wxArrayString names;
    names.Add(wxString::FromUTF8(path.string()));
    const bool taken = target->OnDropFiles(over.x, over.y, names);
    Pump();
    return taken;
  }
};

TEST_F(DesktopCitizen, ADroppedRecordingPlaysAndADroppedCardFolderBecomesTheCard) {
  const std::string card = AddEventCard(2);
  Start();
  // Somewhere else than the card, with an upper-case extension as some cameras write.
  const fs::path loose = made_.path() / "loose" / "EVENT_15_05_21_13_01_00.TS";
  fs::create_directories(loose.parent_path());
  fs::copy_file(card + "/Event/" + names_[1], loose);
  const fs::path text = made_.path() / "loose" / "notes.txt";
  { std::ofstream(text) << "not a recording"; }

  EXPECT_FALSE(Drop(text)) << "a file that is no recording is refused";
  EXPECT_TRUE(frame().ShownState().current_name.empty());

  ASSERT_TRUE(Drop(loose));
  ASSERT_TRUE(BothPlaying());
  EXPECT_EQ(frame().ShownState().current_name, loose.filename().string());

  // A copy of a card on the disk, holding the later recording alone: listed and played, and the list buttons show
  // it from now on instead of the USB card.
  const fs::path copy = made_.path() / "card copy";
  fs::create_directories(copy / "Event");
  fs::copy_file(card + "/Event/" + names_[1], copy / "Event" / names_[1]);
  ASSERT_TRUE(Drop(copy));
  ASSERT_TRUE(WaitForShownState([&](const ViewerState& s) { return s.current_name == names_[1] && s.opens > 0; }));
  EXPECT_TRUE(BothPlaying());
  EXPECT_EQ(parts().img_list_listctrl->GetRowCount(), 1);
  Click(parts().btn_event);
  EXPECT_TRUE(PumpUntil([&] { return parts().img_list_listctrl->GetRowCount() == 1; }));
  EXPECT_EQ(frame().ShownState().current_path, (copy / "Event" / names_[1]).string());
}

// What the open dialog shows of a folder: its filter, asked as the platform's file chooser asks it.
TEST_F(DesktopCitizen, TheOpenDialogTakesRecordingsNamedInAnyCase) {
  AddEventCard(1);
  Start();
  AnsweredDialogs dialogs;
  wxString wildcard;
  struct Peek : wxModalDialogHook {
    wxString* wildcard;
    explicit Peek(wxString* into) : wildcard(into) { Register(); }
    ~Peek() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
      if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) *wildcard = files->GetWildcard();
      return wxID_NONE;  // the test's answering hook answers it
    }
    void Exit(wxDialog*) override {}
  } peek(&wildcard);
  Click(parts().btn_fileopen);
  ASSERT_FALSE(wildcard.empty());
  // The chooser's own filter made from the dialog's patterns.
  GtkFileFilter* filter = gtk_file_filter_new();
  g_object_ref_sink(filter);
  const wxString patterns = wildcard.AfterFirst('|');
  for (const wxString& pattern : wxSplit(patterns, ';')) gtk_file_filter_add_pattern(filter, pattern.utf8_str());
  const auto shown = [&](const char* name) {
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = name;
    return gtk_file_filter_filter(filter, &info) != FALSE;
  };
  for (const char* name : {"EVENT_1.TS", "event_1.ts", "Event_1.Ts"}) EXPECT_TRUE(shown(name)) << name;
  for (const char* name : {"event_1.mp4", "event_1.tsx", "notes.txt"}) EXPECT_FALSE(shown(name)) << name;
  g_object_unref(filter);
}

TEST_F(DesktopCitizen, TheWindowCarriesTheProgramsIcon) {
  Start();
  ASSERT_FALSE(frame().GetIcons().IsEmpty());
  // What taskbars and window switchers read: the icon's pixels on the X window.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  unsigned long count = 0;
  ASSERT_TRUE(PumpUntil([&] {
    Atom type = 0;
    int format = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, XOf(frame()), icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                       &remaining, &data);
    if (data) XFree(data);
    return count > 2;
  }));
  XCloseDisplay(display);
}

}  // namespace
}  // namespace tarvix::test
