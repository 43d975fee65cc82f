/*
 * Makes arbitrary bytes fit for XML, JSON, terminals and file names. The public functions share
 * one walk, Rewrite, which decodes with CharacterAt, escapes invalid bytes itself and passes valid
 * characters to a callback. The callback writes the character in its own way or returns false to
 * have its bytes escaped, so the functions differ only in their callbacks and escape format.
 */
#include "platform/safe_text.h"

#include <cstdint>
#include <cstdio>

namespace tarvix {
namespace {

// The length of the valid UTF-8 character at `at` and its code point; 0 when the bytes there are not one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t CharacterAt(std::string_view text, std::size_t at, std::uint32_t* code) {
  // Bytes are read as unsigned, since a signed char would spoil the range tests. The caller must
  // pass a position inside the text.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t value = 0, least = 0;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    // least is the smallest code point that needs this length; a smaller value is an overlong
    // form. C0 AF decodes to 0x2F, below 0x80, and is refused.
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

constexpr const char* kBackslashEscape = "\\x%02X";
constexpr const char* kPercentEscape = "%%%02X";

void AppendByteEscape(std::string& out, unsigned char byte, const char* format) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, format, byte);
  out += escaped;
}

// Walks `text` character by character; `take` gets each valid character (its bytes and code point) and returns
// false to have it escaped byte by byte instead.
template <typename Take>
std::string Rewrite(std::string_view text, Take take, const char* escape = kBackslashEscape) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code = 0;
    const std::size_t length = CharacterAt(text, at, &code);
    if (length == 0) {
      AppendByteEscape(out, static_cast<unsigned char>(text[at]), escape);
      // Only one byte is skipped, so a valid character right after a broken one survives: E2 82 41
      // becomes "\xE2\x82A".
      ++at;
      continue;
    }
    if (!take(out, text.substr(at, length), code))
      for (std::size_t i = 0; i < length; ++i) AppendByteEscape(out, static_cast<unsigned char>(text[at + i]), escape);
    at += length;
  }
  return out;
}

}  // namespace

std::string SafeUtf8(std::string_view text) {
  return Rewrite(text, [](std::string& out, std::string_view bytes, std::uint32_t) {
    out += bytes;
    return true;
  });
}

std::string SafeXmlText(std::string_view text) {
  return Rewrite(text, [](std::string& out, std::string_view bytes, std::uint32_t code) {
    switch (code) {
      case '&': out += "&amp;"; return true;
      case '<': out += "&lt;"; return true;
      case '>': out += "&gt;"; return true;
      case '"': out += "&quot;"; return true;
      case '\'': out += "&apos;"; return true;
      default: break;
    }
    if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF)
      return false;
    out += bytes;
    return true;
  });
}

std::string SafeJsonText(std::string_view text) {
  // The escapes of bad bytes carry a backslash, which JSON escapes in turn.
  return Rewrite(SafeUtf8(text), [](std::string& out, std::string_view bytes, std::uint32_t code) {
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(code));
      out += escaped;
    } else {
      out += bytes;
    }
    return true;
  });
}

std::string SafeDisplayText(std::string_view text) {
  return Rewrite(text, [](std::string& out, std::string_view bytes, std::uint32_t code) {
    // The second range holds the C1 controls, two bytes each in UTF-8: U+009B comes out as
    // "\xC2\x9B".
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
    out += bytes;
    return true;
  });
}

std::string SafeFileName(std::string_view name) {
  return Rewrite(
      name,
      [](std::string& out, std::string_view bytes, std::uint32_t code) {
        // The percent sign is escaped too, so each one in the result starts an escape and decoding
        // is unambiguous: "50%" becomes "50%25" and "a/b" becomes "a%2Fb".
        if (code == '%' || code == '/' || code == '\\' || code < 0x20 || code == 0x7F) return false;
        out += bytes;
        return true;
      },
      kPercentEscape);
}

}  // namespace tarvix
