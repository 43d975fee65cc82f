// Holding the screensaver off through a stand-in of the desktop's screensaver service on the test's session bus.
#include "platform/screensaver_inhibitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "support/fake_screensaver.h"

namespace tarvix::test {
namespace {

// Runs the GLib main loop of this thread until the condition holds or five seconds pass.
bool LoopUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

TEST(ScreenSaverInhibitor, HoldsTheScreensaverOffOnlyWhileAskedAndLetsGoWhenItGoes) {
  FakeScreenSaver service;
  if (!service.Ready()) GTEST_SKIP() << "no session bus (run the window tests inside dbus-run-session)";
  auto inhibitor = std::make_unique<ScreenSaverInhibitor>("Tarvix", "Playing a recording");
  inhibitor->SetInhibited(true);
  ASSERT_TRUE(LoopUntil([&] { return service.Held() == 1 && inhibitor->IsHeld(); }));
  EXPECT_EQ(service.LastApplication(), "Tarvix");

  inhibitor->SetInhibited(false);
  EXPECT_TRUE(LoopUntil([&] { return service.Held() == 0; }));
  // Quick changes end in what was asked last, with one inhibition at most.
  inhibitor->SetInhibited(true);
  inhibitor->SetInhibited(false);
  inhibitor->SetInhibited(true);
  EXPECT_TRUE(LoopUntil([&] { return service.Held() == 1 && inhibitor->IsHeld(); }));
  const int requests = service.Requests();
  inhibitor->SetInhibited(true);
  EXPECT_EQ(service.Requests(), requests);

  inhibitor.reset();
  EXPECT_TRUE(LoopUntil([&] { return service.Held() == 0; })) << "gone with the program";
}

TEST(ScreenSaverInhibitor, WithoutASessionBusItStartsNoneAndDoesNothing) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_address = address ? address : "", saved_runtime = runtime ? runtime : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
  EXPECT_FALSE(ScreenSaverInhibitor::SessionBusAddress());
  {
    ScreenSaverInhibitor inhibitor("Tarvix", "Playing a recording");
    inhibitor.SetInhibited(true);
    for (int i = 0; i < 100; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_FALSE(inhibitor.IsHeld());
  }
  if (address) setenv("DBUS_SESSION_BUS_ADDRESS", saved_address.c_str(), 1);
  if (runtime) {
    setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace tarvix::test
