#include "platform/log_text.h"

#include <algorithm>
#include <cstdlib>

namespace tarvix {

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// The length of the valid UTF-8 character at `at`, or 0.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  // Overlong forms and surrogates are no characters either.
  const auto c1 = static_cast<unsigned char>(text[at + 1 < text.size() ? at + 1 : at]);
  if ((length == 2 && c < 0xC2) || (length == 3 && c == 0xE0 && c1 < 0xA0) || (length == 3 && c == 0xED && c1 >= 0xA0) ||
      (length == 4 && ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90))))
    return 0;
  return length;
}

// The identity of a message: its text without the numbers, which differ from one repetition to the next.
std::string KindOf(std::string_view message) {
  std::string kind;
  for (const char c : message.substr(0, 200))
    if (!(c >= '0' && c <= '9')) kind += c;
  return kind;
}

}  // namespace

std::string SafeLogText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = CharacterLength(text, at);
    const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0 || c < 0x20 || c == 0x7F || c1) {
      // A C1 control is two bytes in UTF-8; both are shown.
      for (std::size_t i = 0; i < (c1 ? 2u : 1u); ++i) AppendEscaped(out, static_cast<unsigned char>(text[at + i]));
      at += c1 ? 2 : 1;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

LogBudget::LogBudget(std::size_t per_kind, std::size_t burst, Clock::duration refill)
    : per_kind_(per_kind), burst_(burst), refill_(refill), tokens_(static_cast<double>(burst)) {}

LogBudget::Verdict LogBudget::Consider(std::string_view message, Clock::time_point now) {
  if (started_) {
    const double earned = std::chrono::duration<double>(now - last_) / std::chrono::duration<double>(refill_);
    tokens_ = std::min(static_cast<double>(burst_), tokens_ + std::max(0.0, earned));
  }
  started_ = true;
  last_ = now;
  const std::string kind = KindOf(message);
  // A library that only ever says new things is held by the burst and the trickle; the table stays bounded.
  constexpr std::size_t kMostKinds = 1000;
  if (seen_.size() >= kMostKinds && seen_.find(kind) == seen_.end()) return Verdict::kDrop;
  std::size_t& count = seen_[kind];
  if (count >= per_kind_ || tokens_ < 1) return Verdict::kDrop;
  ++count;
  tokens_ -= 1;
  return count == per_kind_ ? Verdict::kWriteLastOfItsKind : Verdict::kWrite;
}

bool DiagnosticsWanted() {
  const char* value = std::getenv("TARVIX_DIAGNOSTICS");
  return value != nullptr && value[0] != '\0' && value[0] != '0';
}

}  // namespace tarvix
