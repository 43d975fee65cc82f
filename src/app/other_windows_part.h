#pragma once
// The main window's way to the program's other windows: the map window shown and hidden, the settings window, the
// information window, the maker's homepage in the desktop's browser, and quitting.
#include "app/main_window_part.h"

class wxMapFrame;
class wxSetFrame;
class wxWindow;

namespace tarvix {

class OtherWindowsPart : public MainWindowPart {
 public:
  OtherWindowsPart(wxWindow& frame, wxWindow& info) : frame_(frame), info_(info) {}

  // The map and settings windows, built after the main window; their commands do nothing until then.
  void SetToolWindows(wxMapFrame* map, wxSetFrame* settings);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState&, const ViewerState&) override {}

 private:
  wxWindow& frame_;
  wxWindow& info_;
  wxMapFrame* map_ = nullptr;
  wxSetFrame* settings_ = nullptr;
};

}  // namespace tarvix
