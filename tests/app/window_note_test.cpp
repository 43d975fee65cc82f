// The note that says where a saved file went: it names the files of a snapshot and of an export, its button shows
// the file in the desktop's file manager (a stand-in for one on the test's own session bus, called as a real file
// manager is), and it goes away by itself.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/button.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/playback_window_fixture.h"
#include "app/saving_part.h"
#include "app/window_note.h"
#include "library/export_job.h"
#include "platform/file_manager.h"
#include "support/modal_dialogs.h"
#include "support/temp_dir.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileManagerXml =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startup_id' direction='in'/></method>"
    "</interface></node>";

// A file manager on the session bus: owns org.freedesktop.FileManager1 and notes the files it is asked to show.
class StandInFileManager {
 public:
  StandInFileManager() {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus_) return;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kFileManagerXml, nullptr);
    static const GDBusInterfaceVTable vtable = {&StandInFileManager::OnCall, nullptr, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable,
                                                this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    owner_ = g_bus_own_name_on_connection(bus_, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                                          &StandInFileManager::OnNameAcquired, nullptr, this, nullptr);
  }
  ~StandInFileManager() {
    if (owner_) g_bus_unown_name(owner_);
    if (object_) g_dbus_connection_unregister_object(bus_, object_);
    if (bus_) g_object_unref(bus_);
  }
  StandInFileManager(const StandInFileManager&) = delete;
  StandInFileManager& operator=(const StandInFileManager&) = delete;

  bool owns_name = false;
  std::vector<std::string> shown;

 private:
  static void OnNameAcquired(GDBusConnection*, const gchar*, gpointer self) {
    static_cast<StandInFileManager*>(self)->owns_name = true;
  }
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    if (g_strcmp0(method, "ShowItems") == 0) {
      GVariantIter* uris = nullptr;
      const gchar* startup = nullptr;
      g_variant_get(parameters, "(as&s)", &uris, &startup);
      const gchar* uri = nullptr;
      while (g_variant_iter_next(uris, "&s", &uri)) static_cast<StandInFileManager*>(self)->shown.emplace_back(uri);
      g_variant_iter_free(uris);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  GDBusConnection* bus_ = nullptr;
  guint object_ = 0;
  guint owner_ = 0;
};

class WindowNotes : public MainWindowPlayback {};

TEST_F(WindowNotes, ASnapshotAndAnExportAreNamedAndTheFileIsShownInTheFileManager) {
  StandInFileManager file_manager;
  ASSERT_TRUE(PumpUntil([&] { return file_manager.owns_name; }, 10000)) << "no session bus for the test";
  AddEventCard(1);
  Start();
  AnsweredDialogs dialogs;
  Click(parts().btn_event);
  ASSERT_TRUE(BothPlaying());
  // Both players have a picture to save: on a busy machine the first ones come a moment after playing starts.
  const TempDir probe_dir;
  const fs::path probe = probe_dir.path() / "probe.png";
  ASSERT_TRUE(PumpUntil([&] { return player(0).TakeSnapshot(probe.string()); }, 30000));
  ASSERT_TRUE(PumpUntil([&] { return player(1).TakeSnapshot(probe.string()); }, 30000));
  WindowNote& note = frame().FileNote();
  EXPECT_FALSE(note.IsNoteShown());

  Click(parts().btn_capture);
  const std::vector<fs::path> shots = [&] {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(frame().Saving().GetCaptureFolder())) files.push_back(entry.path());
    return files;
  }();
  ASSERT_EQ(shots.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return note.IsNoteShown(); }, 5000));
  const wxString text = note.NoteText();
  for (const fs::path& shot : shots)
    EXPECT_NE(text.Find(wxString::FromUTF8(shot.filename().string())), wxNOT_FOUND) << text;
  EXPECT_TRUE(note.IsShownOnScreen());
  ASSERT_TRUE(note.FolderButton()->IsShownOnScreen());

  // The button hands the file to the file manager, which opens its folder with it selected.
  Click(note.FolderButton());
  ASSERT_TRUE(PumpUntil([&] { return !file_manager.shown.empty(); }, 10000));
  const std::string first_uri = file_manager.shown.front();
  EXPECT_TRUE(first_uri == FileUri(shots[0].string()) || first_uri == FileUri(shots[1].string())) << first_uri;
  EXPECT_FALSE(note.IsNoteShown()) << "the note goes once its button was used";

  // An export's note names the copy, and goes away by itself.
  Click(parts().btn_filesave);
  ASSERT_TRUE(PumpUntil([&] { return frame().Saving().GetCopyDialog() == nullptr; }, 60000));
  ASSERT_EQ(frame().Saving().GetLastCopyResult().outcome, ClipOutcome::kDone) << frame().Saving().GetLastCopyResult().message;
  ASSERT_TRUE(note.IsNoteShown());
  EXPECT_NE(note.NoteText().Find(wxString::FromUTF8(fs::path(frame().Saving().GetLastCopyResult().files.front()).filename().string())),
            wxNOT_FOUND)
      << note.NoteText();
  EXPECT_TRUE(PumpUntil([&] { return !note.IsNoteShown(); }, WindowNote::kShownMs + 20000));
  EXPECT_TRUE(dialogs.titles.empty()) << "a message box instead of the note";
}

}  // namespace
}  // namespace tarvix::test
