// Test entry for window tests: starts the toolkit on the X display (Xvfb in CI) once for the whole process.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

#include "platform/x11_threads.h"
#include "support/local_map_tiles.h"
#include "support/modal_dialogs.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  tarvix::EnableX11Threads();
  // Windows of the program save to the desktop: never the user's, in tests (also for programs started by them).
  const tarvix::test::TempDir user_folders;
  std::filesystem::create_directories(user_folders.path() / "config");
  std::filesystem::create_directories(user_folders.path() / "Desktop");
  setenv("XDG_CONFIG_HOME", (user_folders.path() / "config").c_str(), 1);
  tarvix::test::KeepMapTilesLocal(user_folders.path() / "config");
  setenv("XDG_DESKTOP_DIR", (user_folders.path() / "Desktop").c_str(), 1);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
    return 2;
  }
  wxInitAllImageHandlers();
  int result = 0;
  {
    const tarvix::test::UnexpectedDialogs unexpected_dialogs;
    result = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
