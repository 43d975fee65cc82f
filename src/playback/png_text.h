#pragma once
// Text chunks of PNG files: key-value notes that travel inside the picture, such as where and when a snapshot's
// moment happened. Written as international text (iTXt, UTF-8), so names in any language keep their notes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvix {

using PngTexts = std::vector<std::pair<std::string, std::string>>;

// Adds one uncompressed iTXt chunk per entry just before the picture's end chunk, in order, replacing the file
// whole. A key is 1 to 79 printable Latin-1 characters without leading, trailing or double spaces (given in UTF-8);
// the text is UTF-8 without a NUL, and bytes of it that are not UTF-8 are stored escaped (see SafeUtf8). False,
// leaving the file as it was, when the file is no PNG, a key or text cannot be stored, or the file cannot be
// rewritten.
bool AddPngTexts(const std::string& path, const PngTexts& texts);

// The same on a picture in memory: the picture with the chunks added, or nothing when it is no whole PNG or a key
// or text cannot be stored.
std::optional<std::string> WithPngTexts(const std::string& png, const PngTexts& texts);

// True for a PNG whose every chunk is whole, up to its end chunk (a picture cut short by a full disk is not).
bool IsWholePng(const std::string& bytes);

// The tEXt and uncompressed iTXt chunks of a PNG file in file order, as UTF-8; empty when it is no readable PNG.
PngTexts ReadPngTexts(const std::string& path);

}  // namespace tarvix
