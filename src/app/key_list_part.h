#pragma once
// The key list of the main window: a panel over the middle of the window listing every key with what it does,
// written from the key table, shown and hidden by its key (F1, ?) and hidden by Escape.
#include "app/main_window_part.h"

class wxWindow;

namespace tarvix {

class KeyListPart : public MainWindowPart {
 public:
  explicit KeyListPart(wxWindow& frame) : frame_(frame) {}

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState&, const ViewerState&) override {}

  void Toggle();
  bool IsShown() const;

 private:
  wxWindow& frame_;
  wxWindow* panel_ = nullptr;  // made on first use
};

}  // namespace tarvix
