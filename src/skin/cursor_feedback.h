#pragma once
// Whether skinned frames show their sizing cursors. One switch for the whole program: a skinned control turns it off
// while the pointer is over it, so that a frame edge under a control never shows a sizing cursor.

namespace tarvix {

inline bool& CursorFeedbackSwitch() {
  static bool enabled = true;
  return enabled;
}

inline bool IsCursorFeedbackEnabled() { return CursorFeedbackSwitch(); }
inline void SetCursorFeedback(bool enabled) { CursorFeedbackSwitch() = enabled; }

}  // namespace tarvix
