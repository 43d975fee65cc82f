#pragma once
// One channel of the viewer: a media-library instance with one player showing one camera stream of a
// recording, plus the telemetry of the recording it has open. Every media-library call goes through here.
#include <vlc/vlc.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/recording_name.h"
#include "playback/frame_step_pacer.h"
#include "playback/player.h"
#include "playback/player_event_thread.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_records.h"

namespace tarvix {

// Transport-stream PID of each channel's video stream: front camera, rear camera.
constexpr int kChannelStreamId[2] = {1010, 1011};

// The media-library instance options of a channel's player, mirrored or not; `plain_output` keeps the library
// from drawing through OpenGL (a library without its OpenGL outputs refuses those options).
std::vector<const char*> PlayerInstanceOptions(int channel, bool mirrored, bool plain_output);

// Threads: Open, Stop, SetXWindow, AttachEvents, DetachEvents, SetEventHandler, ClearEventHandler and
// TakeSnapshot belong to one thread (the GUI thread). The event callback runs on a thread of the wrapper's
// own, one event at a time, and may call every other operation of either player, including the telemetry
// accessors; it must not wait for the GUI thread. After Open or Stop returns, no event from before the call
// reaches the callback.
class VLCWrapper : public Player {
 public:
  // channel 0 shows the front stream and plays sound; channel 1 shows the rear stream, silent.
  explicit VLCWrapper(int channel);
  ~VLCWrapper() override;
  VLCWrapper(const VLCWrapper&) = delete;
  VLCWrapper& operator=(const VLCWrapper&) = delete;

  // False when the media library could not be started; every operation then does nothing.
  bool HasPlayer() const { return player_ != nullptr; }
  int GetChannel() const { return channel_; }
  // The media library's own player, for measuring tools that listen to its events; null without player.
  libvlc_media_player_t* NativePlayer() const { return player_; }

  // Shows the video in the X11 window with this id (a realised, native window of the pane).
  void SetXWindow(std::uint32_t window);

  // Calls `callback(event, user_data)` for media changed, time changed and end reached, in that
  // order of attachment. A later call replaces the callback. The event is a copy: its media pointer
  // (media changed) is null, because that media may be gone by the time the callback runs.
  void AttachEvents(libvlc_callback_t callback, void* user_data);
  // Stops calling the callback and waits for a call in progress. Call it on both players before
  // destroying either when their callbacks use each other.
  void DetachEvents();

  // Opens a recording by full path and file name: sets it as the player's media (playback does not
  // start) and forgets the telemetry of the previous one. False for a name that is not a transport
  // stream (the previous media stays) and for a file that cannot be read. The telemetry is read once
  // for both players, away from the GUI thread, and handed to each with SetTelemetry.
  bool Open(const std::string& path, const std::string& name) override;

  void Play() override;
  void Pause() override;  // toggles between playing and paused
  void Stop() override;
  int GetState() const override;       // a PlayerState; kStateError also without player
  float GetPosition() const override;  // 0.0 to 1.0; -1 without playback
  void SetPosition(float position) override;
  std::int64_t GetTime() const override;
  void SetTime(std::int64_t time_ms) override;
  std::int64_t GetLength() const override;
  // Steps are taken one after another on a thread of the wrapper's (see FrameStepPacer).
  void NextFrame() override;
  // Frame steps are waiting or being taken.
  bool HasPendingFrameSteps() const override { return pacer_->Busy(); }
  bool HasShownPicture() const override;
  double GetFramesPerSecond() const override;
  void SetRate(float rate) override;
  float GetRate() const override;  // 1 without player
  int GetVolume() const override;  // as the library reports it; -1 without audio output
  void SetVolume(int volume) override;
  // The media library mirrors the picture with its transform filter, an option of the library instance: the
  // player is made anew (stopped, without media). False, leaving the picture unmirrored, when the library has no
  // such filter.
  bool SetMirrored(bool mirrored) override;
  bool IsMirrored() const { return mirrored_; }
  bool GetPictureSize(int* width, int* height) const override;
  // Given again to a player made anew (mirrored or not).
  void SetCrop(const std::string& borders) override;
  // The library's adjust filter, given again to each video output that opens (the library keeps its values but
  // switches the filter on only in the output there is).
  void SetAdjustments(const PictureAdjustments& adjustments) override;
  // Writes a PNG of the current picture; width and height 0 take the video's own size.
  bool TakeSnapshot(const std::string& path, unsigned width, unsigned height);
  bool TakeSnapshot(const std::string& path) override { return TakeSnapshot(path, 0, 0); }

  void SetEventHandler(EventHandler handler) override;
  void ClearEventHandler() override;

  // The telemetry of the open recording, read elsewhere; Open forgets it.
  void SetTelemetry(std::shared_ptr<const TelemetryTrack> telemetry) override;

  // The open recording. Each accessor is safe on any thread, also while Open replaces the recording.
  FileType GetFileType() const;
  // Milliseconds, as the telemetry reader reports it; the media library's own length until the
  // telemetry is known.
  int GetDuration() const;
  int GetGpsCount() const;
  int GetGsensorCount() const;
  // Copies sample `index`; false when there is no such sample (also after another recording was opened).
  bool GetGpsRecord(int index, GpsRecord* record) const;
  bool GetGsensorRecord(int index, GSensorRecord* record) const;
  // All samples of the open recording at once, unchanged by later opens: counts, records and the
  // duration of one recording, for a reader that needs them to agree. Never null.
  std::shared_ptr<const TelemetryTrack> GetTelemetry() const;

 private:
  // The library instance and player with their events, and their release (the event handler has finished).
  bool CreatePlayer(bool mirrored);
  void ReleasePlayer();
  static void OnLibraryEvent(const libvlc_event_t* event, void* self);
  void HandleEvent(const libvlc_event_t& event);
  void SelectChannelStream();
  void ApplyAdjustments();
  void ReplaceTelemetry(FileType type, std::shared_ptr<const TelemetryTrack> telemetry);

  const int channel_;
  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  libvlc_media_t* media_ = nullptr;  // GUI thread only
  libvlc_event_manager_t* events_ = nullptr;
  bool events_attached_ = false;  // GUI thread only
  std::uint32_t x_window_ = 0;    // GUI thread only
  bool mirrored_ = false;         // GUI thread only
  std::string crop_;              // GUI thread only

  mutable std::mutex mutex_;  // guards the members below; never held while calling the library
  FileType file_type_ = FileType::Other;
  PictureAdjustments adjustments_;
  bool adjusted_ = false;  // the adjust filter was switched on once
  std::shared_ptr<const TelemetryTrack> telemetry_;
  bool telemetry_known_ = false;
  libvlc_callback_t callback_ = nullptr;
  void* user_data_ = nullptr;
  EventHandler handler_;

  std::unique_ptr<FrameStepPacer> pacer_;
  std::unique_ptr<PlayerEventThread> event_thread_;  // last: gone before the rest
};

}  // namespace tarvix
