#pragma once
// Keeps the desktop's screensaver away while a recording plays, by asking the session's screensaver service
// (org.freedesktop.ScreenSaver, which GNOME, KDE and most other desktops provide) over the session bus.
//
// It never starts a session bus: without a known one (the bus address in the environment, or the bus socket of
// the user's runtime folder) it does nothing. It never waits: connecting and every request run asynchronously on
// the GUI thread's main loop, so a slow or missing service cannot hold up the program, and a stop or close never
// depends on it.
#include <gio/gio.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tarvix {

class ScreenSaverInhibitor {
 public:
  // `application` and `reason` are what the desktop shows as the inhibitor.
  ScreenSaverInhibitor(std::string application, std::string reason);
  // Releases the inhibition and cancels what is still under way.
  ~ScreenSaverInhibitor();
  ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
  ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

  // What the program wants: the screensaver held off (playing) or free (paused, stopped, nothing open).
  void SetInhibited(bool inhibited);
  // Whether the service has confirmed the inhibition and holds it now.
  bool IsHeld() const { return cookie_.has_value(); }

  // The session bus address to use, or nothing when there is no session bus to talk to.
  static std::optional<std::string> SessionBusAddress();

 private:
  static void OnConnected(GObject* source, GAsyncResult* result, gpointer self);
  static void OnInhibited(GObject* source, GAsyncResult* result, gpointer self);
  void Connect();
  void Apply();
  void SendUninhibit();

  std::string application_;
  std::string reason_;
  bool wanted_ = false;
  bool connecting_ = false;
  bool request_pending_ = false;
  std::optional<std::uint32_t> cookie_;
  GDBusConnection* connection_ = nullptr;
  GCancellable* cancellable_ = nullptr;
};

}  // namespace tarvix
