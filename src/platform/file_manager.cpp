#include "platform/file_manager.h"

#include <gio/gio.h>

#include <filesystem>

#include "platform/screensaver_inhibitor.h"

namespace tarvix {
namespace {

constexpr const char* kService = "org.freedesktop.FileManager1";
constexpr const char* kPath = "/org/freedesktop/FileManager1";

void OpenFolder(const std::string& folder) {
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(folder.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    g_warning("The folder %s could not be opened: %s", folder.c_str(), error->message);
    g_error_free(error);
  }
}

struct Request {
  std::string folder;
};

void OnShown(GObject* source, GAsyncResult* result, gpointer data) {
  Request* request = static_cast<Request*>(data);
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply) {
    g_variant_unref(reply);
  } else {
    // No file manager answers there (none runs, or it does not offer the interface).
    g_error_free(error);
    OpenFolder(request->folder);
  }
  delete request;
}

}  // namespace

std::string FileUri(const std::string& path) {
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, nullptr);
  if (!uri) return {};
  std::string text(uri);
  g_free(uri);
  return text;
}

void ShowInFileManager(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // Without a session bus the library would try to start one for this process.
  GDBusConnection* bus =
      ScreenSaverInhibitor::SessionBusAddress() ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
  const std::string uri = FileUri(path);
  if (!bus || uri.empty()) {
    if (bus) g_object_unref(bus);
    OpenFolder(folder);
    return;
  }
  const gchar* uris[] = {uri.c_str(), nullptr};
  // Started by the bus when the file manager is installed but not running, which takes a moment.
  g_dbus_connection_call(bus, kService, kPath, kService, "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &OnShown, new Request{folder});
  g_object_unref(bus);
}

}  // namespace tarvix
