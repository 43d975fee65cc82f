// The real program under a window manager opens its main window where the user left it the last time, and in the
// middle of the screen when that place is no longer on a screen.
#include <gtest/gtest.h>
#include <wx/display.h>

#include <chrono>
#include <thread>

#include "app/program_window.h"
#include "app/window_place.h"
#include "settings/user_settings.h"
#include "support/child_process.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/window_manager.h"

namespace tarvix::test {
namespace {

// Waits, bounded, until the window stands at a place (the window manager moves it in its own time).
bool StandsAt(unsigned long window, int x, int y) {
  for (int tries = 0; tries < 200; ++tries) {
    const std::optional<X11WindowInfo> shown = ViewableWindow(window);
    if (shown && shown->x == x && shown->y == y) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(MainWindowPlace, TheWindowOpensWhereItWasLeftAndCentredWhenThatIsOffTheScreens) {
  const WindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  const TempDir config;
  const ProgramStart start{BuildPath("tarvix"), {}, {"XDG_CONFIG_HOME=" + config.path().string()}, {}};
  // Moved as a window manager moves it, then closed.
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(start, [](const X11WindowInfo& window) {
    ChildProcess move("/usr/bin/xdotool", {"windowmove", std::to_string(window.id), "200", "150"}, {}, "/dev/null");
    EXPECT_EQ(move.Wait(std::chrono::seconds(30)), 0);
    EXPECT_TRUE(StandsAt(window.id, 200, 150));
  });
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(start, [](const X11WindowInfo& window) {
    EXPECT_TRUE(StandsAt(window.id, 200, 150)) << "opened at " << window.x << "," << window.y;
  });
  // A place on a screen that is gone.
  UserSettings settings(config.path() / "tarvix" / "settings");
  ASSERT_TRUE(settings.Load());
  EXPECT_EQ(settings.Get(kMainWindowPlaceKey, ""), "200,150");
  settings.Set(kMainWindowPlaceKey, "5000,5000");
  ASSERT_TRUE(settings.Save());
  const wxRect screen = wxDisplay(0u).GetClientArea();
  ExpectShowsItsMainWindowAndEndsCleanlyWhenClosed(start, [&](const X11WindowInfo& window) {
    EXPECT_TRUE(StandsAt(window.id, screen.x + (screen.width - 964) / 2, screen.y + (screen.height - 768) / 2))
        << "opened at " << window.x << "," << window.y;
  });
}

}  // namespace
}  // namespace tarvix::test
