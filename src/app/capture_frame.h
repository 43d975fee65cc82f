#pragma once
// The information window: a skinned frame with no controls of its own, whose close box only hides it.
#include "skin/skin_frame.h"

class wxCaptureFrame : public wxSkinFrame {
 public:
  using wxSkinFrame::wxSkinFrame;

  void OnCloseBox() override { Hide(); }
};
