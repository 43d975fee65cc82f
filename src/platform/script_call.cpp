/*
 * Builds script source for a function call out of plain text. ScriptCall accepts only ASCII
 * identifiers as names and passes each argument through ScriptStringLiteral, which escapes
 * whatever could end the literal or a surrounding script element.
 */
#include "platform/script_call.h"

namespace tarvix {

namespace {

bool IsIdentifierChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
  return letter || (!first && c >= '0' && c <= '9');
}

void AppendUnicodeEscape(std::string& out, unsigned code) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
}

}  // namespace

std::string ScriptStringLiteral(const std::string& text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, or UTF-8 bytes from 0x80 up would count as below 0x20 where char is signed.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>') {
      // Control characters would end the literal; angle brackets could close a surrounding script element.
      AppendUnicodeEscape(out, c);
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8) {
      // U+2028 and U+2029 end a line in older script engines.
      AppendUnicodeEscape(out, 0x2000u | (static_cast<unsigned char>(text[i + 2]) - 0x80u));
      // The two remaining bytes of the character are already covered by the escape.
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string ScriptCall(const std::string& name, const std::vector<std::string>& arguments) {
  if (name.empty()) return {};
  for (size_t i = 0; i < name.size(); ++i)
    if (!IsIdentifierChar(name[i], i == 0)) return {};
  std::string call = name + "(";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) call += ", ";
    call += ScriptStringLiteral(arguments[i]);
  }
  return call + ");";
}

}  // namespace tarvix
