#pragma once
// What the program writes to its log (standard error, which a desktop session keeps in its journal): names made
// safe for a terminal, and a budget that keeps a session's log small whatever a library repeats.
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tarvix {

// `text` with every control character (C0, DEL and C1) and every byte that is not valid UTF-8 written as "\xNN",
// so that no name can move the cursor, retitle or recolour a terminal, or split a line.
std::string SafeLogText(std::string_view text);

// Decides which messages reach the log: each kind of message (its text with the numbers in it left out) a few
// times, and no more than a burst of messages plus a trickle over time.
class LogBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // What to do with one message.
  enum class Verdict { kWrite, kWriteLastOfItsKind, kDrop };

  explicit LogBudget(std::size_t per_kind = 3, std::size_t burst = 50,
                     Clock::duration refill = std::chrono::seconds(10));
  Verdict Consider(std::string_view message, Clock::time_point now);

 private:
  std::size_t per_kind_;
  std::size_t burst_;
  Clock::duration refill_;
  double tokens_;
  Clock::time_point last_{};
  bool started_ = false;
  std::map<std::string, std::size_t> seen_;
};

// The program's own diagnostic lines (a recording's telemetry opened, and so on) are written only when the
// environment variable TARVIX_DIAGNOSTICS is set: by default a session names no file it showed.
bool DiagnosticsWanted();

}  // namespace tarvix
