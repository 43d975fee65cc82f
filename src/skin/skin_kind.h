#pragma once
// The kind number every skinned control carries; it picks the control's default look from the skin.

// Numbers are part of the skin format's meaning (5 is unused and has no default entry).
enum class wxSkinKind : int {
  Button = 0,
  Checkbox = 1,
  Radiobutton = 2,
  Gauge = 3,
  Slider = 4,
  Panel = 6,
};
