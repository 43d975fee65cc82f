// libFuzzer target: any bytes as a skin's layout file, through the layout parser. A result is either a layout
// with unique window names and no error, or an error with a line number inside the text.
#include <cstdint>
#include <set>
#include <string_view>

#include "skin/layout_format.h"

namespace {

std::size_t CountLines(std::string_view text) {
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

bool SizesWithinLimits(const tarvix::LayoutItem& item) {
  if (item.size < 0 || item.size > 8192 || item.proportion < 0 || item.proportion > 8192 || item.border < 0 ||
      item.border > 8192)
    return false;
  for (const tarvix::LayoutItem& child : item.children)
    if (!SizesWithinLimits(child)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarvix::LayoutParseResult result = tarvix::ParseLayout(text);
  if (result.root) {
    if (!result.error.empty() || !SizesWithinLimits(*result.root)) __builtin_trap();
    const std::vector<std::string> names = tarvix::LayoutWindowNames(*result.root);
    if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) __builtin_trap();
  } else {
    if (result.error.empty() || result.error_line < 1 ||
        static_cast<std::size_t>(result.error_line) > CountLines(text) + 1)
      __builtin_trap();
  }
  return 0;
}
