#pragma once
// Text chunks (tEXt) of PNG files: key-value notes that travel inside the picture, such as where and when a
// snapshot's moment happened.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvix {

using PngTexts = std::vector<std::pair<std::string, std::string>>;

// Adds one tEXt chunk per entry just before the picture's end chunk, in order, replacing the file whole. A key is 1
// to 79 printable Latin-1 characters without leading, trailing or double spaces; the text may not hold a NUL (both
// are stored as Latin-1: UTF-8 text outside ASCII is converted, where it fits). False, leaving the file as it was,
// when the file is no PNG, a key or text cannot be stored, or the file cannot be rewritten.
bool AddPngTexts(const std::string& path, const PngTexts& texts);

// The same on a picture in memory: the picture with the chunks added, or nothing when it is no whole PNG or a key
// or text cannot be stored.
std::optional<std::string> WithPngTexts(const std::string& png, const PngTexts& texts);

// True for a PNG whose every chunk is whole, up to its end chunk (a picture cut short by a full disk is not).
bool IsWholePng(const std::string& bytes);

// The tEXt chunks of a PNG file in file order (texts converted to UTF-8); empty when it is no readable PNG.
PngTexts ReadPngTexts(const std::string& path);

}  // namespace tarvix
