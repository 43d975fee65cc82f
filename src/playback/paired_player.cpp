#include "playback/paired_player.h"

#include <utility>

namespace tarvix {

PairedPlayer::PairedPlayer(std::unique_ptr<Player> shown) {
  players_[0] = std::move(shown);
  Attach();
}

void PairedPlayer::SetSecond(std::unique_ptr<Player> second) {
  if (players_[1]) players_[1]->ClearEventHandler();
  players_[1] = std::move(second);
  Attach();
}

// Each player's events go to the handler of the role it has when they arrive.
void PairedPlayer::Attach() {
  for (int i = 0; i < 2; ++i) {
    if (!players_[i]) continue;
    players_[i]->SetEventHandler([this, i](PlayerEvent event) {
      EventHandler handler;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = i == shown_.load() ? shown_handler_ : preparing_handler_;
      }
      if (handler) handler(event);
    });
  }
}

void PairedPlayer::SetEventHandler(EventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  shown_handler_ = std::move(handler);
}

void PairedPlayer::SetPreparingEventHandler(EventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  preparing_handler_ = std::move(handler);
}

void PairedPlayer::ClearEventHandler() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_handler_ = nullptr;
    preparing_handler_ = nullptr;
  }
  // Waits for a call in progress, which may have taken a handler just before.
  for (auto& player : players_)
    if (player) player->ClearEventHandler();
  Attach();
}

void PairedPlayer::Switch() {
  if (!players_[1]) return;
  std::lock_guard<std::mutex> lock(mutex_);
  shown_ = 1 - shown_.load();
}

bool PairedPlayer::SetMirrored(bool mirrored) {
  // A player made anew loses its handler: the dispatch is given again.
  bool as_asked = players_[0]->SetMirrored(mirrored);
  if (players_[1]) as_asked = players_[1]->SetMirrored(mirrored) && as_asked;
  Attach();
  return as_asked;
}

void PairedPlayer::SetCrop(const std::string& borders) {
  for (auto& player : players_)
    if (player) player->SetCrop(borders);
}

void PairedPlayer::SetAdjustments(const PictureAdjustments& adjustments) {
  for (auto& player : players_)
    if (player) player->SetAdjustments(adjustments);
}

}  // namespace tarvix
