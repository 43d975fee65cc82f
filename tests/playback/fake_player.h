#pragma once
// A player without media library for the core tests: it keeps a state, a place and a volume as a player would,
// opens what the test allows, and sends its events when the test says so (on the test's thread, standing in for
// the player's own thread).
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "playback/player.h"

namespace tarvix::test {

class FakePlayer : public Player {
 public:
  // A player created in another state than "nothing special" has media already.
  explicit FakePlayer(int state = kStateNothingSpecial) : has_media_(state != kStateNothingSpecial), state_(state) {}

  // --- What the test sets up or does ---
  // Paths Open refuses (besides names that are not transport streams).
  std::set<std::string> unopenable;
  void SetState(int state) { state_ = state; }
  // The player advanced to `position` of a media `length_ms` long and says so.
  void PlayTo(float position) {
    position_ = position;
    time_ms_ = static_cast<std::int64_t>(position * length_ms);
    Send(PlayerEvent::kTimeChanged);
  }
  void SendTimeChanged() { Send(PlayerEvent::kTimeChanged); }
  void ShowPicture() { Send(PlayerEvent::kPictureShown); }
  void ReachEnd() {
    state_ = kStateEnded;
    Send(PlayerEvent::kEndReached);
  }
  // The media cannot be played: as the media library, an error and no end.
  void Fail() {
    state_ = kStateError;
    Send(PlayerEvent::kError);
  }
  std::int64_t length_ms = 60000;
  double fps = 25;
  // As the media library in a transport stream: a seek lands on the key frame before the time sought (key frames
  // this far apart; 0: exactly), and a paused player sought to reports time 0.
  std::int64_t key_frame_ms = 0;
  bool no_time_after_paused_seek = false;

  // --- What happened to it ---
  std::vector<std::string> calls;
  std::string opened_path;
  bool mirrored = false;
  int volume = -1;
  // The picture's size (0: no picture yet) and the crop last given.
  int picture_width = 0;
  int picture_height = 0;
  std::string crop;
  PictureAdjustments adjustments;
  float rate = 1;
  std::shared_ptr<const TelemetryTrack> telemetry;
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  // --- Player ---
  bool Open(const std::string& path, const std::string& name) override {
    calls.push_back("Open");
    telemetry.reset();
    const bool ts = name.size() > 3 && (name.substr(name.size() - 3) == ".ts" || name.substr(name.size() - 3) == ".TS");
    if (!ts || unopenable.count(path) > 0) return false;
    opened_path = path;
    has_media_ = true;
    sought_while_paused_ = false;
    state_ = kStateNothingSpecial;
    position_ = 0;
    time_ms_ = 0;
    return true;
  }
  void Play() override {
    calls.push_back("Play");
    sought_while_paused_ = false;
    if (has_media_) state_ = kStatePlaying;
  }
  void Pause() override {
    calls.push_back("Pause");
    if (state_ == kStatePlaying) {
      state_ = kStatePaused;
    } else if (has_media_) {
      state_ = kStatePlaying;
    }
  }
  void Stop() override {
    calls.push_back("Stop");
    state_ = has_media_ ? static_cast<int>(kStateStopped) : static_cast<int>(kStateNothingSpecial);
    position_ = -1;
    time_ms_ = -1;
  }
  int GetState() const override { return state_; }
  // The time of the picture shown, whatever GetTime reports.
  std::int64_t time_ms() const { return time_ms_; }
  float GetPosition() const override { return position_; }
  void SetPosition(float position) override {
    calls.push_back("SetPosition");
    position_ = position;
    time_ms_ = static_cast<std::int64_t>(position * length_ms);
  }
  std::int64_t GetTime() const override {
    return no_time_after_paused_seek && sought_while_paused_ ? 0 : time_ms_.load();
  }
  void SetTime(std::int64_t time_ms) override {
    calls.push_back("SetTime");
    if (key_frame_ms > 0) time_ms = time_ms / key_frame_ms * key_frame_ms;
    sought_while_paused_ = state_ == kStatePaused;
    time_ms_ = time_ms;
    position_ = static_cast<float>(static_cast<double>(time_ms) / length_ms);
  }
  std::int64_t GetLength() const override { return has_media_ ? length_ms : 0; }
  void NextFrame() override {
    calls.push_back("NextFrame");
    time_ms_ += static_cast<std::int64_t>(1000 / fps);
    position_ = static_cast<float>(static_cast<double>(time_ms_) / length_ms);
    state_ = kStatePaused;
  }
  double GetFramesPerSecond() const override { return fps; }
  void SetRate(float r) override {
    calls.push_back("SetRate");
    rate = r;
  }
  float GetRate() const override { return rate; }
  int GetVolume() const override { return volume; }
  bool SetMirrored(bool m) override {
    calls.push_back("SetMirrored");
    mirrored = m;
    Stop();
    return true;
  }
  void SetVolume(int v) override { volume = v; }
  bool GetPictureSize(int* width, int* height) const override {
    *width = picture_width;
    *height = picture_height;
    return picture_width > 0 && picture_height > 0;
  }
  void SetAdjustments(const PictureAdjustments& a) override {
    calls.push_back("SetAdjustments");
    adjustments = a;
  }
  void SetCrop(const std::string& borders) override {
    calls.push_back("SetCrop");
    crop = borders;
  }
  bool TakeSnapshot(const std::string& path) override {
    calls.push_back("TakeSnapshot");
    state_at_snapshot = state_;
    if (snapshot_failures > 0) {
      --snapshot_failures;
      return false;
    }
    std::ofstream(path, std::ios::binary) << snapshot_picture;
    return true;
  }
  void SetTelemetry(std::shared_ptr<const TelemetryTrack> track) override { telemetry = std::move(track); }
  void SetEventHandler(EventHandler handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
  }
  void ClearEventHandler() override {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = nullptr;
  }
  int snapshot_failures = 0;  // snapshots that fail before one succeeds
  // What a snapshot writes: a whole PNG of one pixel unless the test says otherwise.
  std::string snapshot_picture = std::string(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02"
      "\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01"
      "\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
      69);
  int state_at_snapshot = kStateNothingSpecial;

 private:
  void Send(PlayerEvent event) {
    EventHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = handler_;
    }
    if (handler) handler(event);
  }

  bool has_media_;
  std::atomic<bool> sought_while_paused_{false};
  std::atomic<int> state_;
  std::atomic<float> position_{0};
  std::atomic<std::int64_t> time_ms_{0};
  std::mutex mutex_;
  EventHandler handler_;
};

}  // namespace tarvix::test
