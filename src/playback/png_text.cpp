/*
 * Adds text notes to PNG pictures and reads them back, working on the whole file as a byte string.
 * Adding and reading both rest on one walk over the chunks, which checks the signature, every
 * length and every checksum and yields nothing unless it arrives at IEND. Adding splices new
 * chunks in front of IEND and leaves the other bytes alone. Keys travel as Latin-1 inside the file
 * and as UTF-8 outside it, so they are converted both ways.
 */
#include "playback/png_text.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/safe_text.h"
#include "settings/atomic_file.h"

namespace tarvix {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
// Leaves out the NUL that ends the literal.
constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kMaxKeySize = 79;

// The table is built on the first call and shared by later ones. The caller keeps `from + count`
// within `bytes`.
std::uint32_t Crc32(const std::string& bytes, std::size_t from, std::size_t count) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = from; i < from + count; ++i)
    crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

// Checks no bounds: four bytes must exist at `at`. The cast keeps bytes from 0x80 up from being
// sign-extended over the higher ones.
std::uint32_t ReadBigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void AppendBigEndian(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

// UTF-8 to Latin-1; nothing when a character has no Latin-1 form or the text is no UTF-8.
std::optional<std::string> ToLatin1(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if ((c == 0xc2 || c == 0xc3) && i + 1 < text.size() &&
               (static_cast<unsigned char>(text[i + 1]) & 0xc0) == 0x80) {
      // For example C3 A9 (é): 3 << 6 is C0, joined with 29 gives E9. Lead bytes other than C2 and
      // C3 would give a value above FF or are not valid.
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3f)));
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string ToUtf8(const std::string& latin1) {
  std::string out;
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // The reverse of ToLatin1: E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

// Takes the key already in Latin-1, so the size limit counts characters.
bool IsStorableKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeySize || key.front() == ' ' || key.back() == ' ') return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    const bool printable = (c >= 32 && c <= 126) || c >= 161;
    // Reading `key[i + 1]` stays inside the key, as its last character is known not to be a space.
    if (!printable || (c == ' ' && key[i + 1] == ' ')) return false;
  }
  return true;
}

// A chunk as it lies in a file: its type and the offset and length of its data.
struct Chunk {
  std::string type;
  std::size_t data = 0;
  std::size_t length = 0;
};

// The chunks of a whole file, in order, up to and including IEND; nothing for a file that is no sound PNG.
std::optional<std::vector<Chunk>> ChunksOf(const std::string& bytes) {
  if (bytes.compare(0, kSignatureSize, kSignature, kSignatureSize) != 0) return std::nullopt;
  std::vector<Chunk> chunks;
  std::size_t at = kSignatureSize;
  // 12 bytes is the smallest chunk: length, type and checksum of 4 each, without data.
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = ReadBigEndian(bytes, at);
    // The loop condition keeps this subtraction from wrapping below zero, so a huge length is
    // refused before anything is read with it.
    if (length > bytes.size() - at - 12) return std::nullopt;
    Chunk chunk{bytes.substr(at + 4, 4), at + 8, length};
    // The checksum covers the type and the data but not the length field, hence the start at `at +
    // 4` and the 4 extra bytes.
    if (ReadBigEndian(bytes, at + 8 + length) != Crc32(bytes, at + 4, length + 4)) return std::nullopt;
    chunks.push_back(chunk);
    at += 12 + length;
    // Whatever follows IEND is not looked at.
    if (chunk.type == "IEND") return chunks;
  }
  // The bytes ran out before IEND: the picture was cut short.
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> WithPngTexts(const std::string& png, const PngTexts& texts) {
  const std::optional<std::vector<Chunk>> chunks = ChunksOf(png);
  if (!chunks) return std::nullopt;
  std::string inserted;
  for (const auto& [key, text] : texts) {
    const std::optional<std::string> latin_key = ToLatin1(key);
    if (!latin_key || !IsStorableKey(*latin_key) || text.find('\0') != std::string::npos) return std::nullopt;
    // Keyword, no compression (flag and method 0), no language tag, no translated keyword, the text.
    std::string chunk = "iTXt" + *latin_key + std::string("\0\0\0\0\0", 5) + SafeUtf8(text);
    // The length field counts the data without the 4 type bytes: a 6-byte key and a 4-byte stored
    // text make a chunk of 19 and a length of 15.
    AppendBigEndian(inserted, static_cast<std::uint32_t>(chunk.size() - 4));
    inserted += chunk;
    AppendBigEndian(inserted, Crc32(chunk, 0, chunk.size()));
  }
  // ChunksOf returns a list only once it has added IEND, so `back()` exists and is that chunk. Its
  // length and type fields take the 8 bytes before its data.
  const std::size_t end_chunk = chunks->back().data - 8;
  return png.substr(0, end_chunk) + inserted + png.substr(end_chunk);
}

bool IsWholePng(const std::string& bytes) { return ChunksOf(bytes).has_value(); }

bool AddPngTexts(const std::string& path, const PngTexts& texts) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return false;
  // The new content is complete in memory before the file is touched, so a refused note leaves the
  // file as it was.
  const std::optional<std::string> rewritten = WithPngTexts(*bytes, texts);
  return rewritten && ReplaceFileAtomically(path, *rewritten);
}

PngTexts ReadPngTexts(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return {};
  const std::optional<std::vector<Chunk>> chunks = ChunksOf(*bytes);
  if (!chunks) return {};
  PngTexts texts;
  for (const Chunk& chunk : *chunks) {
    if (chunk.type != "tEXt" && chunk.type != "iTXt") continue;
    const std::string data = bytes->substr(chunk.data, chunk.length);
    const std::size_t separator = data.find('\0');
    if (separator == std::string::npos) continue;
    // The key is Latin-1 in both chunk types; the text is Latin-1 only in tEXt, while that of iTXt
    // is copied as it stands.
    const std::string key = ToUtf8(data.substr(0, separator));
    if (chunk.type == "tEXt") {
      texts.emplace_back(key, ToUtf8(data.substr(separator + 1)));
      continue;
    }
    // Compression flag, method, language tag and translated keyword come before the text.
    if (separator + 3 > data.size() || data[separator + 1] != '\0') continue;  // compressed text is not read
    // The language tag starts after the separator, flag and method. With tag and translated
    // keyword both empty, their NULs lie at `separator + 3` and `+ 4`, and the text starts at `+
    // 5`.
    const std::size_t language_end = data.find('\0', separator + 3);
    const std::size_t translated_end =
        language_end == std::string::npos ? std::string::npos : data.find('\0', language_end + 1);
    if (translated_end == std::string::npos) continue;
    texts.emplace_back(key, data.substr(translated_end + 1));
  }
  return texts;
}

}  // namespace tarvix
