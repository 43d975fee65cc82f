/*
 * Holds or releases a screensaver inhibition over D-Bus without blocking the caller. SetInhibited
 * only records the wish in wanted_; Connect opens the bus connection on first need, and Apply
 * compares the wish with cookie_, the proof of a held inhibition, and sends the request that
 * closes the gap. The two callbacks store their result and run Apply again, so a wish that changed
 * in the meantime is caught up with.
 */
#include "platform/screensaver_inhibitor.h"

#include <sys/stat.h>

#include <cstdlib>

namespace tarvix {
namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";

bool WasCancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(std::string application, std::string reason)
    : application_(std::move(application)), reason_(std::move(reason)), cancellable_(g_cancellable_new()) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
  // Callbacks still queued see the cancellation and leave this object alone.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (connection_ == nullptr) return;
  // Not waited for: the service also drops the inhibition of a client that went away.
  SendUninhibit();
  // Starts sending the queued release without waiting for it to finish.
  g_dbus_connection_flush(connection_, nullptr, nullptr, nullptr);
  g_object_unref(connection_);
}

std::optional<std::string> ScreenSaverInhibitor::SessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return std::string(address);
  // The per-user bus of systemd sessions, which the environment does not always name.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or relative folder gives no usable socket path.
  if (runtime == nullptr || runtime[0] != '/') return std::nullopt;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status {};
  // Only an existing socket counts. With a runtime folder /run/user/1000 the result is
  // unix:path=/run/user/1000/bus.
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return std::nullopt;
  return "unix:path=" + socket;
}

void ScreenSaverInhibitor::SetInhibited(bool inhibited) {
  // Repeating a wish does nothing, so after a failed connection or request a new try comes only
  // once the wish has gone to false and back to true.
  if (inhibited == wanted_) return;
  wanted_ = inhibited;
  if (connection_ == nullptr) return Connect();
  Apply();
}

void ScreenSaverInhibitor::Connect() {
  // A wish withdrawn while connecting needs nothing here: Apply reads wanted_ when the connection
  // arrives.
  if (connecting_ || !wanted_) return;
  const std::optional<std::string> address = SessionBusAddress();
  if (!address) return;
  connecting_ = true;
  g_dbus_connection_new_for_address(
      address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable_, &ScreenSaverInhibitor::OnConnected, this);
}

void ScreenSaverInhibitor::OnConnected(GObject*, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
  // After a cancellation the object behind data may be gone, so this test must come before data is
  // used.
  if (WasCancelled(error)) {
    g_error_free(error);
    return;
  }
  auto* self = static_cast<ScreenSaverInhibitor*>(data);
  self->connecting_ = false;
  if (connection == nullptr) {
    g_error_free(error);
    return;  // no bus: nothing to inhibit with
  }
  self->connection_ = connection;
  self->Apply();
}

// One request at a time; whatever was wanted meanwhile is applied when the answer comes.
void ScreenSaverInhibitor::Apply() {
  // If the wish turns false while Inhibit is under way, this returns; OnInhibited then stores the
  // cookie and its Apply sends the release.
  if (request_pending_ || connection_ == nullptr) return;
  if (!wanted_) {
    if (cookie_) SendUninhibit();
    return;
  }
  if (cookie_) return;
  // Cleared in OnInhibited on success and on failure, or no later request could go out.
  request_pending_ = true;
  g_dbus_connection_call(connection_, kService, kPath, kInterface, "Inhibit",
                         g_variant_new("(ss)", application_.c_str(), reason_.c_str()), G_VARIANT_TYPE("(u)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, cancellable_, &ScreenSaverInhibitor::OnInhibited,
                         this);
}

void ScreenSaverInhibitor::OnInhibited(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (WasCancelled(error)) {
    g_error_free(error);
    return;
  }
  auto* self = static_cast<ScreenSaverInhibitor*>(data);
  self->request_pending_ = false;
  if (reply == nullptr) {
    g_error_free(error);  // no such service on this desktop
    return;
  }
  guint32 cookie = 0;
  g_variant_get(reply, "(u)", &cookie);
  g_variant_unref(reply);
  self->cookie_ = cookie;
  self->Apply();
}

void ScreenSaverInhibitor::SendUninhibit() {
  if (!cookie_ || connection_ == nullptr) return;
  // Passes no cancellable, because the destructor calls this after cancelling the shared one. With
  // no callback either, the cookie is given up at once and IsHeld turns false before the service
  // answers.
  g_dbus_connection_call(connection_, kService, kPath, kInterface, "UnInhibit", g_variant_new("(u)", *cookie_),
                         nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
  cookie_.reset();
}

}  // namespace tarvix
