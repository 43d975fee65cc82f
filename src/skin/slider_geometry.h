#pragma once
// The arithmetic of the skinned sliders, along one axis: where the thumb is drawn, which value a pointer position
// means, how wide a filled slider's fill is. Plain integers in, plain integers out.
#include <optional>

namespace tarvix {

// Offset of the thumb along a track of the given length: length / maximum * value, truncated, but never beyond
// length - thumb length. With no positive maximum the thumb sits at the start.
int ThumbOffset(int length, int maximum, int value, int thumb_length);

// The value a pointer at an offset along the track means: maximum / length * offset, truncated, limited to
// 0..maximum. None when the track has no length (there is no position to read).
std::optional<int> ValueAtOffset(int length, int maximum, int offset);

// Width of a filled slider's fill: length / maximum * value truncated, at most length, plus one. 0 (no fill) when
// the maximum or the value is 0, or the result would not be positive.
int FillWidth(int length, int maximum, int value);

}  // namespace tarvix
