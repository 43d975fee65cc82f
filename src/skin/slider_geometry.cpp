#include "skin/slider_geometry.h"

#include <algorithm>
#include <climits>

namespace tarvix {
namespace {

// Truncates toward zero like a cast, but saturates instead of overflowing for values far outside int.
int TruncateToInt(double value) {
  if (!(value > INT_MIN)) return INT_MIN;  // also NaN
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

int ThumbOffset(int length, int maximum, int value, int thumb_length) {
  const int offset = maximum > 0 ? TruncateToInt(static_cast<double>(length) / maximum * value) : 0;
  const int last = length - thumb_length;
  return offset >= last ? last : offset;
}

std::optional<int> ValueAtOffset(int length, int maximum, int offset) {
  if (length <= 0) return std::nullopt;
  const int value = TruncateToInt(static_cast<double>(maximum) / length * offset);
  return std::max(0, std::min(value, maximum));
}

int FillWidth(int length, int maximum, int value) {
  if (maximum == 0 || value == 0) return 0;
  const int width = std::min(TruncateToInt(static_cast<double>(length) / maximum * value), length);
  if (width < 0) return 0;
  return width + 1;
}

}  // namespace tarvix
