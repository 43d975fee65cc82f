#pragma once
// One channel's media player as the viewer sees it: the media library's player in the program (VLCWrapper), a
// fake one in the core tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "telemetry/telemetry_reader.h"

namespace tarvix {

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

// How a player shows its picture besides the recording itself: each 1 leaves the picture as recorded.
struct PictureAdjustments {
  float brightness = 1;  // 0 (black) to 2
  float contrast = 1;    // 0 to 2
  float gamma = 1;       // 0.01 to 10
  float saturation = 1;  // 0 (grey) to 3
  bool IsNeutral() const { return brightness == 1 && contrast == 1 && gamma == 1 && saturation == 1; }
};

// What a player tells its owner, on a thread of the player's own: the time moved, the media ended, the player
// started playing, paused or stopped, it has a picture to show (its video output appeared), or the media cannot
// be played (an empty or damaged file, not a recording at all); no end follows that.
enum class PlayerEvent { kTimeChanged, kEndReached, kStateChanged, kPictureShown, kError };

// Threads: Open, Stop, SetEventHandler and ClearEventHandler belong to one thread (the GUI thread). The event
// handler runs on a thread of the player's own, one event at a time, and may call every other operation of
// either player; it must not wait for the GUI thread. After Open or Stop returns, no event from before the call
// reaches the handler.
class Player {
 public:
  using EventHandler = std::function<void(PlayerEvent)>;

  virtual ~Player() = default;

  // Sets a recording, by full path and file name, as the player's media; playback does not start. False for a
  // name that is not a transport stream (the previous media stays) and for a file that cannot be read.
  virtual bool Open(const std::string& path, const std::string& name) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;  // toggles between playing and paused
  virtual void Stop() = 0;
  virtual int GetState() const = 0;  // a PlayerState
  virtual float GetPosition() const = 0;  // 0 to 1; -1 without playback
  virtual void SetPosition(float position) = 0;
  virtual std::int64_t GetTime() const = 0;  // milliseconds played; -1 without playback
  virtual void SetTime(std::int64_t time_ms) = 0;
  // Length of the media as the player knows it, in milliseconds; 0 while unknown.
  virtual std::int64_t GetLength() const = 0;
  // Shows the next picture and stays paused. Steps asked for in a row are all taken, one after another.
  virtual void NextFrame() = 0;
  // Steps asked for are still to be taken (the picture shown is not yet the last one asked for).
  virtual bool HasPendingFrameSteps() const { return false; }
  // Pictures per second of the shown video stream; 0 while unknown.
  virtual double GetFramesPerSecond() const = 0;
  virtual void SetRate(float rate) = 0;
  virtual float GetRate() const = 0;
  virtual int GetVolume() const = 0;  // -1 without sound output
  virtual void SetVolume(int volume) = 0;
  // Shows the picture mirrored left to right (or not) from the next Open on; playback stops. False when the
  // picture cannot be shown as asked.
  virtual bool SetMirrored(bool mirrored) = 0;
  // Whether a picture of the open recording was on the screen (told within about a second).
  virtual bool HasShownPicture() const { return true; }
  // The size of the shown video stream's pictures in pixels; false while the player has no picture.
  virtual bool GetPictureSize(int* width, int* height) const = 0;
  // Shows only part of the picture, scaled to the window, from the next picture on: the media library's crop as
  // "left+top+right+bottom" borders in pixels; empty for the whole picture. Kept for the recordings that follow,
  // and taken by snapshots.
  virtual void SetCrop(const std::string& borders) = 0;
  // Shows the picture adjusted, playing and paused, from the next picture on, and for the recordings that follow;
  // snapshots take the picture as shown.
  virtual void SetAdjustments(const PictureAdjustments& adjustments) = 0;
  // Writes a PNG of the current picture at the video's own size; true when a file was written.
  virtual bool TakeSnapshot(const std::string& path) = 0;
  // The samples of the open recording, read once for both players; Open forgets them.
  virtual void SetTelemetry(std::shared_ptr<const TelemetryTrack> telemetry) = 0;

  // Time changes and the end of the media reach `handler`; a later call replaces it.
  virtual void SetEventHandler(EventHandler handler) = 0;
  // No event reaches the handler after this returns (a call in progress is waited for).
  virtual void ClearEventHandler() = 0;
};

}  // namespace tarvix
