#pragma once
// Names from a card written into text formats (XML, JSON, PNG notes) that demand valid UTF-8: a camera or a
// copied card may give names in another encoding, and one stray byte makes a GPX file that no reader takes.
#include <string>
#include <string_view>

namespace tarvix {

// `text` unchanged where it is valid UTF-8; each byte that is not part of a valid character becomes the four
// characters "\xNN" (upper-case hex), so the name can still be recognised and nothing is lost.
std::string SafeUtf8(std::string_view text);

// SafeUtf8 for XML 1.0 character data and attribute values: markup characters as entities, control characters
// other than tab, line feed and carriage return (which XML does not allow) as "\xNN", and U+FFFE, U+FFFF too.
std::string SafeXmlText(std::string_view text);

// SafeUtf8 as the inside of a JSON string: quote, backslash and control characters escaped.
std::string SafeJsonText(std::string_view text);

// Any name for a terminal: SafeUtf8, and control characters (which could drive the terminal) as "\xNN".
std::string SafeDisplayText(std::string_view text);

// A file name for any name: valid UTF-8 as it is; other bytes, and '%', '/', '\\' and control characters, as
// "%NN", so that lists of files (SHA256SUMS, JSON) can name it exactly and the original name can be read back.
std::string SafeFileName(std::string_view name);

}  // namespace tarvix
