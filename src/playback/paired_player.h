#pragma once
// One channel's player made of two: the one shown and, when given, a second one that prepares the recording that
// follows (opened and held at its first picture, in a window of its own that is not shown yet). At the switch the
// two change roles. Callers keep one Player for the channel whichever of the two shows.
#include <atomic>
#include <memory>
#include <mutex>

#include "playback/player.h"

namespace tarvix {

class PairedPlayer : public Player {
 public:
  explicit PairedPlayer(std::unique_ptr<Player> shown);

  // The second player; before it, there is nothing to prepare with. GUI thread, before playback.
  void SetSecond(std::unique_ptr<Player> second);
  bool HasSecond() const { return players_[1] != nullptr; }
  // 0 or 1: which of the two (the first given or the second) shows now.
  int ShownIndex() const { return shown_.load(); }
  Player& Shown() { return *players_[shown_.load()]; }
  const Player& Shown() const { return *players_[shown_.load()]; }
  // The one not shown; only with a second player.
  Player& Preparing() { return *players_[1 - shown_.load()]; }

  // The events of the player that prepares reach this handler; a later call replaces it.
  void SetPreparingEventHandler(EventHandler handler);
  // The players change roles; the event handlers stay with their roles. GUI thread; no handler runs meanwhile.
  void Switch();

  // --- Player: the shown one, except where said ---
  bool Open(const std::string& path, const std::string& name) override { return Shown().Open(path, name); }
  void Play() override { Shown().Play(); }
  void Pause() override { Shown().Pause(); }
  void Stop() override { Shown().Stop(); }
  int GetState() const override { return Shown().GetState(); }
  float GetPosition() const override { return Shown().GetPosition(); }
  void SetPosition(float position) override { Shown().SetPosition(position); }
  std::int64_t GetTime() const override { return Shown().GetTime(); }
  void SetTime(std::int64_t time_ms) override { Shown().SetTime(time_ms); }
  std::int64_t GetLength() const override { return Shown().GetLength(); }
  void NextFrame() override { Shown().NextFrame(); }
  bool HasPendingFrameSteps() const override { return Shown().HasPendingFrameSteps(); }
  double GetFramesPerSecond() const override { return Shown().GetFramesPerSecond(); }
  void SetRate(float rate) override { Shown().SetRate(rate); }
  float GetRate() const override { return Shown().GetRate(); }
  int GetVolume() const override { return Shown().GetVolume(); }
  void SetVolume(int volume) override { Shown().SetVolume(volume); }
  bool HasShownPicture() const override { return Shown().HasShownPicture(); }
  bool GetPictureSize(int* width, int* height) const override { return Shown().GetPictureSize(width, height); }
  bool TakeSnapshot(const std::string& path) override { return Shown().TakeSnapshot(path); }
  void SetTelemetry(std::shared_ptr<const TelemetryTrack> telemetry) override {
    Shown().SetTelemetry(std::move(telemetry));
  }
  // How the picture is shown goes to both, so that the next recording looks as this one does.
  bool SetMirrored(bool mirrored) override;
  void SetCrop(const std::string& borders) override;
  void SetAdjustments(const PictureAdjustments& adjustments) override;
  // The shown player's events.
  void SetEventHandler(EventHandler handler) override;
  // Neither player's events reach a handler after this returns.
  void ClearEventHandler() override;

 private:
  void Attach();

  std::unique_ptr<Player> players_[2];
  std::atomic<int> shown_{0};
  std::mutex mutex_;  // guards the handlers
  EventHandler shown_handler_;
  EventHandler preparing_handler_;
};

}  // namespace tarvix
