#pragma once
// One channel of the viewer: a media-library instance with one player showing one camera stream of a
// recording, plus the telemetry of the recording it has open. Every media-library call goes through here.
#include <vlc/vlc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "library/recording_name.h"
#include "playback/player_event_thread.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_records.h"

namespace tarvix {

// Transport-stream PID of each channel's video stream: front camera, rear camera.
constexpr int kChannelStreamId[2] = {1010, 1011};

// Player states as GetState reports them (the media library's numbering).
enum PlayerState {
  kStateNothingSpecial = 0,
  kStateOpening = 1,
  kStateBuffering = 2,
  kStatePlaying = 3,
  kStatePaused = 4,
  kStateStopped = 5,
  kStateEnded = 6,
  kStateError = 7,
};

// Threads: Open, Stop, SetXWindow, AttachEvents, DetachEvents and TakeSnapshot belong to one thread
// (the GUI thread). The event callback runs on a thread of the wrapper's own, one event at a time, and
// may call every other operation of either player, including the telemetry accessors; it must not wait
// for the GUI thread. After Open or Stop returns, no event from before the call reaches the callback.
class VLCWrapper {
 public:
  // channel 0 shows the front stream and plays sound; channel 1 shows the rear stream, silent.
  explicit VLCWrapper(int channel);
  virtual ~VLCWrapper();
  VLCWrapper(const VLCWrapper&) = delete;
  VLCWrapper& operator=(const VLCWrapper&) = delete;

  // False when the media library could not be started; every operation then does nothing.
  bool HasPlayer() const { return player_ != nullptr; }
  int GetChannel() const { return channel_; }

  // Shows the video in the X11 window with this id (a realised, native window of the pane).
  void SetXWindow(std::uint32_t window);

  // Calls `callback(event, user_data)` for media changed, time changed and end reached, in that
  // order of attachment. A later call replaces the callback. The event is a copy: its media pointer
  // (media changed) is null, because that media may be gone by the time the callback runs.
  void AttachEvents(libvlc_callback_t callback, void* user_data);
  // Stops calling the callback and waits for a call in progress. Call it on both players before
  // destroying either when their callbacks use each other.
  void DetachEvents();

  // Opens a recording by full path and file name: loads its telemetry and sets it as the player's
  // media (playback does not start). False for a name that is not a transport stream (the previous
  // media stays) and for a file that cannot be read.
  bool Open(const std::string& path, const std::string& name);

  void Play();
  void Pause();  // toggles between playing and paused
  void Stop();
  int GetState() const;      // a PlayerState; kStateError also without player
  float GetPosition() const; // 0.0 to 1.0; -1 without playback
  void SetPosition(float position);
  void SetRate(float rate);
  float GetRate() const;     // 1 without player
  int GetVolume() const;     // as the library reports it; -1 without audio output
  void SetVolume(int volume);
  // Writes a PNG of the current picture; width and height 0 take the video's own size.
  bool TakeSnapshot(const std::string& path, unsigned width, unsigned height);

  // The open recording. Each accessor is safe on any thread, also while Open replaces the recording.
  FileType GetFileType() const;
  int GetDuration() const;  // milliseconds, as the telemetry reader reports it
  int GetGpsCount() const;
  int GetGsensorCount() const;
  // Copies sample `index`; false when there is no such sample (also after another recording was opened).
  bool GetGpsRecord(int index, GpsRecord* record) const;
  bool GetGsensorRecord(int index, GSensorRecord* record) const;
  // All samples of the open recording at once, unchanged by later opens: counts, records and the
  // duration of one recording, for a reader that needs them to agree. Never null.
  std::shared_ptr<const TelemetryTrack> GetTelemetry() const;

 private:
  static void OnLibraryEvent(const libvlc_event_t* event, void* self);
  void HandleEvent(const libvlc_event_t& event);
  void SelectChannelStream();
  void ReplaceTelemetry(FileType type, int duration_ms, std::shared_ptr<const TelemetryTrack> telemetry);

  const int channel_;
  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  libvlc_media_t* media_ = nullptr;  // GUI thread only
  libvlc_event_manager_t* events_ = nullptr;
  bool events_attached_ = false;  // GUI thread only

  mutable std::mutex mutex_;  // guards the members below; never held while calling the library
  FileType file_type_ = FileType::Other;
  int duration_ms_ = 0;
  std::shared_ptr<const TelemetryTrack> telemetry_;
  libvlc_callback_t callback_ = nullptr;
  void* user_data_ = nullptr;

  std::unique_ptr<PlayerEventThread> event_thread_;  // last: gone before the rest
};

}  // namespace tarvix
