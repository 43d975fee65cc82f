#pragma once
// A stand-in for the desktop's screensaver service on the test's session bus: it owns the name
// org.freedesktop.ScreenSaver and counts the inhibitions it holds. Its requests are answered by the GLib main
// loop of the test's thread (the toolkit's event pumping runs it).
#include <gio/gio.h>

#include <set>
#include <string>

namespace tarvix::test {

class FakeScreenSaver {
 public:
  FakeScreenSaver();
  ~FakeScreenSaver();
  FakeScreenSaver(const FakeScreenSaver&) = delete;
  FakeScreenSaver& operator=(const FakeScreenSaver&) = delete;

  // False when there is no session bus or the name could not be taken.
  bool Ready() const { return owned_; }
  // Inhibitions held now, and how many were asked for in all.
  int Held() const { return static_cast<int>(cookies_.size()); }
  int Requests() const { return requests_; }
  std::string LastApplication() const { return last_application_; }

 private:
  static void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);

  GDBusConnection* connection_ = nullptr;
  guint registration_ = 0;
  bool owned_ = false;
  std::set<guint32> cookies_;
  guint32 next_cookie_ = 1;
  int requests_ = 0;
  std::string last_application_;
};

}  // namespace tarvix::test
