#pragma once
// The information window: a skinned frame with no controls of its own, whose close box only hides it.
#include "skin/skin_frame.h"

class TarvixApp;

class wxCaptureFrame : public wxSkinFrame {
 public:
  using wxSkinFrame::wxSkinFrame;

  void SetApp(TarvixApp* app) { app_ = app; }
  TarvixApp* GetApp() const { return app_; }

  void OnCloseBox() override { Hide(); }

 private:
  TarvixApp* app_ = nullptr;
};
