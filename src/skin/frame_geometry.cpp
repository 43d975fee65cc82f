/*
 * Computes positions from the sizes it is given, keeping no state, so the functions can be called
 * in any order. LayOutNineSlice also returns the stretched lengths, and its top_middle is what
 * TopAnchoredBoxX takes. The two pointer tests share Inside and try overlapping zones in a fixed
 * order.
 */
#include "skin/frame_geometry.h"

#include <algorithm>

namespace tarvix {
namespace {

bool Inside(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t width,
            std::int32_t height) {
  // The right and bottom limits are excluded: a width of 10 from x 90 covers 90 to 99.
  return x >= left && y >= top && x < left + width && y < top + height;
}

}  // namespace

NineSliceLayout LayOutNineSlice(const std::array<SkinSize, kSliceCount>& s, std::int32_t w, std::int32_t h) {
  const SkinSize& top = s[kSliceTop];
  const SkinSize& top_left = s[kSliceTopLeft];
  const SkinSize& top_right = s[kSliceTopRight];
  const SkinSize& bottom = s[kSliceBottom];
  const SkinSize& bottom_left = s[kSliceBottomLeft];
  const SkinSize& bottom_right = s[kSliceBottomRight];
  const SkinSize& left = s[kSliceLeft];
  const SkinSize& right = s[kSliceRight];

  NineSliceLayout layout;
  // With corners 20 and 30 wide, a width of 200 leaves 150. A width of 40 would leave -10, so it
  // becomes 1 and no piece is scaled to a negative size.
  layout.top_middle = std::max(1, w - top_left.width - top_right.width);
  layout.bottom_middle = std::max(1, w - bottom_left.width - bottom_right.width);
  layout.left_middle = std::max(1, h - top_left.height - bottom_left.height);
  layout.right_middle = std::max(1, h - top_right.height - bottom_right.height);

  auto& p = layout.pieces;
  p[kSliceBody] = {top_left.width, top.height, layout.top_middle, layout.left_middle};
  p[kSliceTopLeft] = {0, 0, top_left.width, top_left.height};
  p[kSliceTop] = {top_left.width, 0, layout.top_middle, top.height};
  // Placed after the middle, not back from the right edge, so it does not overlap the top piece
  // when the middle was raised to 1.
  p[kSliceTopRight] = {top_left.width + layout.top_middle, 0, top_right.width, top_right.height};
  // Bottom pieces are measured up from h, so they share a lower edge even if their heights differ.
  p[kSliceBottomLeft] = {0, h - bottom_left.height, bottom_left.width, bottom_left.height};
  p[kSliceBottom] = {bottom_left.width, h - bottom.height, layout.bottom_middle, bottom.height};
  p[kSliceBottomRight] = {bottom_left.width + layout.bottom_middle, h - bottom_right.height, bottom_right.width,
                          bottom_right.height};
  p[kSliceLeft] = {0, top_left.height, left.width, layout.left_middle};
  p[kSliceRight] = {w - right.width, top_right.height, right.width, layout.right_middle};
  return layout;
}

std::int32_t TopAnchoredBoxX(std::int32_t first_x, std::int32_t top_middle, std::int32_t top_width,
                             std::int32_t top_left_width) {
  const std::int32_t x = first_x + top_middle - top_width;
  // A box at 300 over a top slice 100 wide moves to 450 when the middle is 250. A box at 20 with a
  // middle of 1 would land at -79 and takes the corner's width instead.
  return x < 0 ? top_left_width : x;
}

std::int32_t TitleX(SkinTitlePlacement placement, const SkinRect& bar, std::int32_t text_width) {
  switch (placement) {
    // Text wider than the bar starts left of it: bar x 10, width 50 and text 80 give 10 + 25 - 40
    // = -5.
    case SkinTitlePlacement::Middle: return bar.x + bar.width / 2 - text_width / 2;
    case SkinTitlePlacement::Right: return bar.x + bar.width - text_width - 1;
    case SkinTitlePlacement::Left: break;
  }
  return bar.x + 1;
}

std::int32_t TitleY(const SkinRect& bar, std::int32_t text_height) { return (bar.height - text_height) / 2; }

FrameResizeMode ResizeModeAtPress(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) {
  // The corner goes first because its square overlaps both strips; otherwise (95, 95) in a 100 by
  // 100 area would count as the right edge.
  if (Inside(x, y, w - 15, h - 15, 15, 15)) return FrameResizeMode::Corner;
  if (Inside(x, y, w - 10, 0, 10, h)) return FrameResizeMode::RightEdge;
  if (Inside(x, y, 0, h - 10, w, 10)) return FrameResizeMode::BottomEdge;
  return FrameResizeMode::None;
}

FrameCursor CursorAt(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) {
  // In a 100 by 100 area, (87, 95) shows the bottom-edge cursor, although a press there resizes by
  // the corner.
  if (Inside(x, y, w - 10, h - 10, 10, 10)) return FrameCursor::SizeCorner;
  if (Inside(x, y, w - 10, 0, 10, h)) return FrameCursor::SizeRightEdge;
  if (Inside(x, y, 0, h - 10, w, 10)) return FrameCursor::SizeBottomEdge;
  return FrameCursor::Default;
}

}  // namespace tarvix
