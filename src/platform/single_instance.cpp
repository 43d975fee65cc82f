#include "platform/single_instance.h"

#include <gio/gio.h>

#include <utility>

#include "platform/screensaver_inhibitor.h"

namespace tarvix {

SingleInstance::SingleInstance(const std::string& app_id) {
  // Without a session bus the library would try to start one for this process.
  if (!g_application_id_is_valid(app_id.c_str()) || !ScreenSaverInhibitor::SessionBusAddress()) return;
  application_ = g_application_new(app_id.c_str(), G_APPLICATION_HANDLES_OPEN);
  g_signal_connect(application_, "open", G_CALLBACK(&SingleInstance::OnOpen), this);
  g_signal_connect(application_, "activate", G_CALLBACK(&SingleInstance::OnActivate), this);
  if (!g_application_register(application_, nullptr, nullptr)) {
    // No bus answers there: this start goes on alone.
    g_object_unref(application_);
    application_ = nullptr;
    return;
  }
  remote_ = g_application_get_is_remote(application_);
}

SingleInstance::~SingleInstance() {
  if (application_) g_object_unref(application_);
}

bool SingleInstance::HandOver(const std::string& recording) {
  if (!application_ || !remote_) return false;
  if (recording.empty()) {
    g_application_activate(application_);
  } else {
    // Resolved against this start's working folder, which the first start does not share.
    GFile* file = g_file_new_for_commandline_arg(recording.c_str());
    g_application_open(application_, &file, 1, "");
    g_object_unref(file);
  }
  // The call is only queued until the connection is flushed.
  GDBusConnection* bus = g_application_get_dbus_connection(application_);
  return bus && g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

void SingleInstance::OnOpen(GApplication*, void* files, int count, const char*, void* self) {
  auto* instance = static_cast<SingleInstance*>(self);
  GFile** opened = static_cast<GFile**>(files);
  for (int i = 0; i < count; ++i) {
    gchar* path = g_file_get_path(opened[i]);
    if (path && instance->receiver_) instance->receiver_(path);
    g_free(path);
  }
}

void SingleInstance::OnActivate(GApplication*, void* self) {
  auto* instance = static_cast<SingleInstance*>(self);
  if (instance->receiver_) instance->receiver_({});
}

}  // namespace tarvix
