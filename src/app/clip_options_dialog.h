#pragma once
// The choice before a clip of a camera picture that is zoomed or adjusted: whether the clip's front picture is the
// front camera's zoomed part, and whether the cameras' picture adjustments go into the clip as they are shown.
// Drawn in the skin's colours like the export's progress window; Export hands the choice on and closes it, Cancel
// or Escape only closes it.
#include <wx/dialog.h>

#include <functional>

class wxCheckBox;
class wxSkinButton;

namespace tarvix {

struct ClipPictureChoice {
  bool zoomed_part = false;
  bool adjustments = false;
};

class ClipOptionsDialog : public wxDialog {
 public:
  using Chosen = std::function<void(const ClipPictureChoice& choice)>;

  // Shows the window over `parent`. An empty `zoomed_part` (the front camera is not zoomed) or `adjustments`
  // (nothing is adjusted) leaves that option out; each one shown starts chosen: the clip of what is shown.
  ClipOptionsDialog(wxWindow* parent, const wxString& zoomed_part, const wxString& adjustments, Chosen chosen);

  wxCheckBox* ZoomedPartOption() const { return zoomed_part_; }
  wxCheckBox* AdjustmentsOption() const { return adjustments_; }
  wxSkinButton* ExportButton() const { return export_; }
  wxSkinButton* CancelButton() const { return cancel_; }

 private:
  wxCheckBox* AddOption(const wxString& text, int* y);
  void OnPaint(wxPaintEvent& event);
  void OnExport(wxCommandEvent& event);

  Chosen chosen_;
  wxCheckBox* zoomed_part_ = nullptr;
  wxCheckBox* adjustments_ = nullptr;
  wxSkinButton* export_ = nullptr;
  wxSkinButton* cancel_ = nullptr;
  int height_ = 0;
};

}  // namespace tarvix
