#pragma once
// The arithmetic of skinned frames, apart from any window: where the nine slices go at a size, where an anchored
// box moves, where the title goes, and which edge or corner a pointer position resizes.
#include <array>
#include <cstdint>

#include "skin/skin_defs.h"

namespace tarvix {

struct SkinSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Where each slice is drawn (position and the size it is scaled to) for a client size, indexed by SkinSlice.
struct NineSliceLayout {
  std::array<SkinRect, kSliceCount> pieces;
  // Lengths of the stretched middles, each at least 1.
  std::int32_t top_middle = 1;
  std::int32_t bottom_middle = 1;
  std::int32_t left_middle = 1;
  std::int32_t right_middle = 1;
};

// The slices' natural sizes (indexed by SkinSlice) laid out over width by height. Corners keep their size, the top
// and bottom stretch across, the sides and the body stretch down.
NineSliceLayout LayOutNineSlice(const std::array<SkinSize, kSliceCount>& slices, std::int32_t width,
                                std::int32_t height);

// A box anchored to the top edge keeps its distance from the edge's right end: it moves by how much the stretched
// top is wider than the top slice. Where that would put it left of 0 it sits at the end of the top-left corner.
std::int32_t TopAnchoredBoxX(std::int32_t first_x, std::int32_t top_middle, std::int32_t top_width,
                             std::int32_t top_left_width);

// Where the title text starts in the title bar (x in client coordinates, y from the bar's height).
std::int32_t TitleX(SkinTitlePlacement placement, const SkinRect& title_bar, std::int32_t text_width);
std::int32_t TitleY(const SkinRect& title_bar, std::int32_t text_height);

// What a left press starts at a point of a client area of width by height: a 15 by 15 square at the bottom-right
// corner, a 10 pixel strip along the right edge, a 10 pixel strip along the bottom edge.
enum class FrameResizeMode { None = 0, Corner = 1, RightEdge = 2, BottomEdge = 3 };
FrameResizeMode ResizeModeAtPress(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y);

// The sizing cursor at a point: the same zones, except that the corner's is only 10 by 10.
enum class FrameCursor { Default, SizeCorner, SizeRightEdge, SizeBottomEdge };
FrameCursor CursorAt(std::int32_t width, std::int32_t height, std::int32_t x, std::int32_t y);

}  // namespace tarvix
