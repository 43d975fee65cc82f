/*
 * Answers MPRIS clients over GDBus from one cached state. Publish stores the state and signals the
 * differences, while property reads are built on demand from that state and the position callback.
 * Taking the bus name is asynchronous: the main loop must run before OnBusAcquired registers the
 * objects, and until then Publish only stores. Method calls go the other way, from OnMethodCall to
 * the callbacks. GLib holds a bare pointer to the service, so the destructor has to undo the
 * registrations.
 */
#include "platform/mpris_service.h"

#include <gio/gio.h>
#include <unistd.h>

#include <utility>

#include "platform/file_manager.h"
#include "platform/screensaver_inhibitor.h"

namespace tarvix {
namespace {

constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// Clients find players by the org.mpris.MediaPlayer2. prefix, so this name and the fallback built
// from it in OnNameLost must keep it.
constexpr const char* kName = "org.mpris.MediaPlayer2.tarvix";

// OnBusAcquired picks the interfaces by position, so their order matters: root first, player
// second. Each type letter must match the variant the property code builds, for example 'x' with
// g_variant_new_int64 and 'd' with g_variant_new_double.
constexpr const char* kInterfaces =
    "<node>"
    "<interface name='org.mpris.MediaPlayer2'>"
    "<method name='Raise'/><method name='Quit'/>"
    "<property name='CanQuit' type='b' access='read'/>"
    "<property name='CanRaise' type='b' access='read'/>"
    "<property name='HasTrackList' type='b' access='read'/>"
    "<property name='Identity' type='s' access='read'/>"
    "<property name='DesktopEntry' type='s' access='read'/>"
    "<property name='SupportedUriSchemes' type='as' access='read'/>"
    "<property name='SupportedMimeTypes' type='as' access='read'/>"
    "</interface>"
    "<interface name='org.mpris.MediaPlayer2.Player'>"
    "<method name='Next'/><method name='Previous'/><method name='Pause'/><method name='PlayPause'/>"
    "<method name='Stop'/><method name='Play'/>"
    "<method name='Seek'><arg type='x' name='Offset' direction='in'/></method>"
    "<method name='SetPosition'><arg type='o' name='TrackId' direction='in'/>"
    "<arg type='x' name='Position' direction='in'/></method>"
    "<method name='OpenUri'><arg type='s' name='Uri' direction='in'/></method>"
    "<signal name='Seeked'><arg type='x' name='Position'/></signal>"
    "<property name='PlaybackStatus' type='s' access='read'/>"
    "<property name='Rate' type='d' access='read'/>"
    "<property name='Metadata' type='a{sv}' access='read'/>"
    "<property name='Volume' type='d' access='read'/>"
    "<property name='Position' type='x' access='read'/>"
    "<property name='MinimumRate' type='d' access='read'/>"
    "<property name='MaximumRate' type='d' access='read'/>"
    "<property name='CanGoNext' type='b' access='read'/>"
    "<property name='CanGoPrevious' type='b' access='read'/>"
    "<property name='CanPlay' type='b' access='read'/>"
    "<property name='CanPause' type='b' access='read'/>"
    "<property name='CanSeek' type='b' access='read'/>"
    "<property name='CanControl' type='b' access='read'/>"
    "</interface>"
    "</node>";

// The strings are the exact spellings MPRIS defines. kStopped leaves the switch and shares the
// final return with any value outside the enum.
const char* StatusText(MprisState::Status status) {
  switch (status) {
    case MprisState::Status::kPlaying: return "Playing";
    case MprisState::Status::kPaused: return "Paused";
    case MprisState::Status::kStopped: break;
  }
  return "Stopped";
}

// Calling an empty std::function throws, and here the exception would pass through GLib's C
// frames; a callback left unset is therefore skipped.
void Call(const std::function<void()>& command) {
  if (command) command();
}

}  // namespace

MprisService::MprisService(MprisCommands commands) : commands_(std::move(commands)) {
  // Without a session bus the library would try to start one for this process.
  if (!ScreenSaverInhibitor::SessionBusAddress()) return;
  // DO_NOT_QUEUE makes a name that is already taken come back through OnNameLost instead of
  // waiting in the bus's queue; the fallback name depends on that. Without a session bus owner_
  // stays 0 and bus_ null, which the other methods and the destructor check.
  owner_ = g_bus_own_name(G_BUS_TYPE_SESSION, kName, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                          &MprisService::OnBusAcquired, nullptr,
                          &MprisService::OnNameLost, this, nullptr);
}

// The objects go first, since their handlers carry this pointer. An id of 0 means nothing was
// registered or owned.
MprisService::~MprisService() {
  if (bus_) {
    if (root_object_) g_dbus_connection_unregister_object(bus_, root_object_);
    if (player_object_) g_dbus_connection_unregister_object(bus_, player_object_);
  }
  if (owner_) g_bus_unown_name(owner_);
  if (bus_) g_object_unref(bus_);
}

void MprisService::OnBusAcquired(GDBusConnection* bus, const char*, void* data) {
  auto* self = static_cast<MprisService*>(data);
  if (self->bus_) return;
  // The connection is only lent to this callback, so a reference is kept for later signals and for
  // unregistering; the destructor gives it back.
  self->bus_ = G_DBUS_CONNECTION(g_object_ref(bus));
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
  // Both interfaces share these handlers, which tell them apart by the interface name. The setter
  // is null because every declared property is read-only.
  static const GDBusInterfaceVTable vtable = {
      &MprisService::OnMethodCall,
      &MprisService::OnGetProperty, nullptr, {}};
  self->root_object_ = g_dbus_connection_register_object(bus, kPath, node->interfaces[0], &vtable, self, nullptr, nullptr);
  self->player_object_ =
      g_dbus_connection_register_object(bus, kPath, node->interfaces[1], &vtable, self, nullptr, nullptr);
  // Each registration holds its own reference to its interface description, so the parsed node can
  // go.
  g_dbus_node_info_unref(node);
}

void MprisService::OnNameLost(GDBusConnection* bus, const char*, void* data) {
  auto* self = static_cast<MprisService*>(data);
  // Another window of the program has the name: this one takes a name of its own, as the interface asks.
  if (!bus || self->tried_own_name_) return;
  self->tried_own_name_ = true;
  // The old claim is released before owner_ is overwritten, or its id would be lost. The objects
  // belong to the connection, not to the name, so they answer under the new name without being
  // registered again.
  g_bus_unown_name(self->owner_);
  // Process 4242 gets org.mpris.MediaPlayer2.tarvix.instance4242. The word before the number is
  // needed, as no element of a bus name may begin with a digit.
  const std::string own = std::string(kName) + ".instance" + std::to_string(getpid());
  self->owner_ = g_bus_own_name_on_connection(bus, own.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
                                              nullptr, nullptr, nullptr);
}

void MprisService::OnMethodCall(GDBusConnection*, const char*, const char*, const char* interface, const char* method,
                                GVariant*, GDBusMethodInvocation* invocation, void* data) {
  auto* self = static_cast<MprisService*>(data);
  const std::string name = method;
  // Answered first: a command may run a nested event loop (a dialog) or end the program.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  const MprisCommands& c = self->commands_;
  if (g_strcmp0(interface, kRootInterface) == 0) {
    if (name == "Raise") Call(c.raise);
    if (name == "Quit") Call(c.quit);
    return;
  }
  if (name == "Play") Call(c.play);
  else if (name == "Pause") Call(c.pause);
  else if (name == "PlayPause") Call(c.play_pause);
  else if (name == "Stop") Call(c.stop);
  else if (name == "Next") Call(c.next);
  else if (name == "Previous") Call(c.previous);
  // Seek, SetPosition and OpenUri are offered as the interface requires, and do nothing: CanSeek is false.
}

GVariant* MprisService::OnGetProperty(GDBusConnection*, const char*, const char*, const char* interface,
                                      const char* property, GError**, void* data) {
  auto* self = static_cast<MprisService*>(data);
  const std::string name = property;
  if (g_strcmp0(interface, kPlayerInterface) == 0) return self->PlayerProperty(name);
  if (name == "CanQuit" || name == "CanRaise") return g_variant_new_boolean(TRUE);
  if (name == "HasTrackList") return g_variant_new_boolean(FALSE);
  if (name == "Identity") return g_variant_new_string("Tarvix");
  if (name == "DesktopEntry") return g_variant_new_string("tarvix");
  if (name == "SupportedUriSchemes") {
    // The -1 tells GLib to count up to the closing nullptr; the strings are copied, so a local
    // array is enough.
    const gchar* schemes[] = {"file", nullptr};
    return g_variant_new_strv(schemes, -1);
  }
  if (name == "SupportedMimeTypes") {
    const gchar* types[] = {"video/mp2t", nullptr};
    return g_variant_new_strv(types, -1);
  }
  return nullptr;
}

GVariant* MprisService::PlayerProperty(const std::string& name) const {
  // An empty title is the mark of "no recording" here, in Metadata and in EmitChanged; the three
  // must agree, or signals and reads would contradict each other.
  const bool has_recording = !state_.title.empty();
  if (name == "PlaybackStatus") return g_variant_new_string(StatusText(state_.status));
  if (name == "Metadata") return Metadata();
  // Asked for afresh at each read rather than cached, so playback progress needs no Publish.
  if (name == "Position") return g_variant_new_int64(commands_.position_us ? commands_.position_us() : 0);
  // Equal minimum and maximum rates tell clients that the speed cannot be changed.
  if (name == "Rate" || name == "MinimumRate" || name == "MaximumRate" || name == "Volume")
    return g_variant_new_double(1.0);
  if (name == "CanGoNext" || name == "CanGoPrevious" || name == "CanPlay" || name == "CanPause")
    return g_variant_new_boolean(has_recording);
  if (name == "CanSeek") return g_variant_new_boolean(FALSE);
  if (name == "CanControl") return g_variant_new_boolean(TRUE);
  return nullptr;
}

GVariant* MprisService::Metadata() const {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  if (!state_.title.empty()) {
    // Built from the number, not the title, because an object path element allows only ASCII
    // letters, digits and underscores.
    const std::string track = "/com/example/tarvix/track/" + std::to_string(state_.track);
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid", g_variant_new_object_path(track.c_str()));
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(state_.title.c_str()));
    g_variant_builder_add(&builder, "{sv}", "mpris:length", g_variant_new_int64(state_.length_us));
    const std::string uri = FileUri(state_.path);
    if (!uri.empty()) g_variant_builder_add(&builder, "{sv}", "xesam:url", g_variant_new_string(uri.c_str()));
  } else {
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
  }
  return g_variant_builder_end(&builder);
}

void MprisService::Publish(const MprisState& state) {
  if (state == state_) return;
  const MprisState before = state_;
  // Replaced before the signal is built, since Metadata reads state_; the copy in before serves
  // only for comparison.
  state_ = state;
  EmitChanged(before);
}

void MprisService::EmitChanged(const MprisState& before) {
  if (!bus_) return;
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  if (before.status != state_.status)
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus", g_variant_new_string(StatusText(state_.status)));
  if (!(before.title == state_.title && before.track == state_.track && before.length_us == state_.length_us &&
        before.path == state_.path))
    g_variant_builder_add(&changed, "{sv}", "Metadata", Metadata());
  // These flags depend only on whether there is a title. Going from "" to "a.ts" sends all four as
  // true, while "a.ts" to "b.ts" sends none of them, just new Metadata.
  if (before.title.empty() != state_.title.empty()) {
    for (const char* can : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause"})
      g_variant_builder_add(&changed, "{sv}", can, g_variant_new_boolean(!state_.title.empty()));
  }
  // The null destination broadcasts to all listeners. The null for "as" gives an empty list of
  // invalidated properties, as new values are sent along; g_variant_new consumes the builder.
  g_dbus_connection_emit_signal(bus_, nullptr, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                g_variant_new("(sa{sv}as)", kPlayerInterface, &changed, nullptr), nullptr);
}

}  // namespace tarvix
