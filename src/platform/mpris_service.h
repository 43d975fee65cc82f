#pragma once
// The desktop's media-player interface (MPRIS, org.mpris.MediaPlayer2 on the session bus): the media keys and the
// sound menu play, pause, stop and step to the next and previous recording, and show the recording's name. The
// service runs on the GUI thread's main loop; commands come back through the callbacks given.
#include <cstdint>
#include <functional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GVariant GVariant;
typedef struct _GError GError;

namespace tarvix {

// What the player shows, as the interface tells it.
struct MprisState {
  enum class Status { kStopped, kPlaying, kPaused };
  Status status = Status::kStopped;
  std::string title;     // the recording's file name; empty with none
  std::string path;      // the recording's path
  std::uint64_t track = 0;  // changes with every recording opened
  std::int64_t length_us = 0;
  bool operator==(const MprisState& other) const {
    return status == other.status && title == other.title && path == other.path && track == other.track &&
           length_us == other.length_us;
  }
};

struct MprisCommands {
  std::function<void()> play, pause, play_pause, stop, next, previous, raise, quit;
  std::function<std::int64_t()> position_us;
};

class MprisService {
 public:
  // Takes org.mpris.MediaPlayer2.tarvix on the session bus (another window of the program has it: a name of this
  // process's own); nothing happens without a session bus.
  explicit MprisService(MprisCommands commands);
  ~MprisService();
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  // Tells listeners (the sound menu) what changed.
  void Publish(const MprisState& state);

 private:
  static void OnBusAcquired(GDBusConnection* bus, const char* name, void* self);
  static void OnNameLost(GDBusConnection* bus, const char* name, void* self);
  static void OnMethodCall(GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                           const char* method, GVariant* parameters, GDBusMethodInvocation* invocation, void* self);
  static GVariant* OnGetProperty(GDBusConnection* bus, const char* sender, const char* path, const char* interface,
                                 const char* property, GError** error, void* self);
  GVariant* PlayerProperty(const std::string& name) const;
  GVariant* Metadata() const;
  void EmitChanged(const MprisState& before);

  MprisCommands commands_;
  MprisState state_;
  GDBusConnection* bus_ = nullptr;
  unsigned owner_ = 0;
  unsigned root_object_ = 0;
  unsigned player_object_ = 0;
  bool tried_own_name_ = false;
};

}  // namespace tarvix
