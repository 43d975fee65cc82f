/*
 * Connects to the session bus, exports an object with Inhibit and UnInhibit, and then asks for the
 * screensaver's name. The constructor goes step by step and returns early on failure, leaving
 * owned_ false, so Ready must be checked before the counts mean anything. After that OnMethodCall
 * does the work: it hands out cookies and takes them back, and the accessors read what it stored.
 */
#include "support/fake_screensaver.h"

#include <cstdlib>

namespace tarvix::test {
namespace {

// GLib checks incoming calls against this description, so OnMethodCall receives just these two
// methods, with arguments of the declared types.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.ScreenSaver'>"
    "<method name='Inhibit'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='UnInhibit'><arg type='u' direction='in'/></method>"
    "</interface></node>";

}  // namespace

FakeScreenSaver::FakeScreenSaver() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || address[0] == '\0') return;
  // A connection of its own, not the process's shared one, so the destructor can close it without
  // cutting off other users of the bus.
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  if (connection_ == nullptr) return;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable = {&FakeScreenSaver::OnMethodCall, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a client that sees the name finds
  // the object behind it. `this` goes along as user data, so the instance must stay at its
  // address.
  registration_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/ScreenSaver",
                                                    node->interfaces[0], &vtable, this, nullptr, nullptr);
  g_dbus_node_info_unref(node);
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.ScreenSaver", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (reply == nullptr) return;
  guint32 answer = 0;
  g_variant_get(reply, "(u)", &answer);
  g_variant_unref(reply);
  // With queuing refused, a name that is already taken gives another answer than 1, and owned_
  // stays false.
  owned_ = registration_ != 0 && answer == 1;  // primary owner
}

FakeScreenSaver::~FakeScreenSaver() {
  if (connection_ == nullptr) return;
  if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
  // Closing the connection makes the bus release the name, so no separate ReleaseName call is
  // needed.
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

void FakeScreenSaver::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<FakeScreenSaver*>(data);
  if (g_strcmp0(method, "Inhibit") == 0) {
    const gchar* application = nullptr;
    const gchar* reason = nullptr;
    // "&s" lends pointers into parameters without copying; the assignment to last_application_
    // makes the copy that outlives the call.
    g_variant_get(parameters, "(&s&s)", &application, &reason);
    self->last_application_ = application;
    ++self->requests_;
    // Two Inhibit calls give cookies 1 and 2; after UnInhibit(1), Held is 1 and Requests still 2.
    const guint32 cookie = self->next_cookie_++;
    self->cookies_.insert(cookie);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", cookie));
  } else {
    guint32 cookie = 0;
    g_variant_get(parameters, "(u)", &cookie);
    // A cookie that is not held erases nothing and is still answered with success.
    self->cookies_.erase(cookie);
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace tarvix::test
