#pragma once
// The text of a skin's layout file (named by a frame's guibuilder attribute): nested boxes of named windows.
//
//   # A comment runs to the end of its line; words are separated by blanks.
//   vertical [options]       opens a box whose items stand one below the other; "end" closes it
//   horizontal [options]     opens a box whose items stand side by side; "end" closes it
//   window NAME [options]    the window registered under NAME
//   space N [options]        an empty N by N space
//   end
//
// Options: proportion=N (share of the box's spare length), border=N (pixels on every side), expand (fill the
// box's other direction), centre (centred in the other direction). The file holds exactly one outermost box.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvix {

struct LayoutItem {
  enum class Kind { VerticalBox, HorizontalBox, Window, Space };
  Kind kind = Kind::Window;
  std::string name;        // windows
  std::int32_t size = 0;   // spaces
  std::int32_t proportion = 0;
  std::int32_t border = 0;
  bool expand = false;
  bool centre = false;
  std::vector<LayoutItem> children;  // boxes
};

struct LayoutParseResult {
  std::optional<LayoutItem> root;  // set when the text is a valid layout
  std::string error;               // otherwise what is wrong
  int error_line = 0;              // and where (1-based)
};

LayoutParseResult ParseLayout(std::string_view text);

// Every window name of a layout, in the order they appear.
std::vector<std::string> LayoutWindowNames(const LayoutItem& root);

}  // namespace tarvix
