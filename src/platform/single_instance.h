#pragma once
// One program per desktop session, as desktop applications are (through GIO's GApplication): the first start owns
// the application's name on the user's session bus; a later start hands its recording to it over the bus and
// ends. The session bus lets only the same user's processes in, so no one else can hand over a file.
#include <functional>
#include <string>

typedef struct _GApplication GApplication;

namespace tarvix {

class SingleInstance {
 public:
  // Takes the name `app_id` on the session bus, or finds the start that has it. Without a session bus every start
  // is a first one.
  explicit SingleInstance(const std::string& app_id);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Another start of the program owns the name.
  bool IsRemote() const { return remote_; }
  // From a later start: hands the recording (a path as given on the command line; empty to bring the first
  // start's window to the front) to the first start. True once it is sent.
  bool HandOver(const std::string& recording);
  // In the first start: called on the GUI thread with each recording handed over, as an absolute path (empty when
  // a start came without one).
  void SetReceiver(std::function<void(const std::string&)> receiver) { receiver_ = std::move(receiver); }

 private:
  static void OnOpen(GApplication*, void* files, int count, const char* hint, void* self);
  static void OnActivate(GApplication*, void* self);

  GApplication* application_ = nullptr;
  bool remote_ = false;
  std::function<void(const std::string&)> receiver_;
};

}  // namespace tarvix
