/*
 * Builds a borderless, self-painted window whose height follows the options it is given, and
 * reports the ticked ones through a callback. The constructor lays out title, checkboxes and
 * buttons from top to bottom with a running y, then shows the window without blocking, so the
 * answer arrives later, in OnExport. Export, Cancel and closing all end in Destroy(), so the
 * window has to be created with new.
 */
#include "app/clip_options_dialog.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/stattext.h>

#include <string>

#include "skin/button_labels.h"
#include "skin/skin_button.h"
#include "skin/skin_tool.h"

namespace tarvix {
namespace {

// The progress window's colours and measures.
const wxColour kBody(46, 46, 46);
const wxColour kEdge(17, 17, 17);
const wxColour kRim(61, 61, 61);
const wxColour kHeader(34, 34, 34);
const wxColour kText(232, 232, 232);
constexpr int kWidth = 440;
constexpr int kTitleHeight = 34;
constexpr int kMargin = 16;
constexpr int kOptionHeight = 26;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;

// For "export" the images are /skin/dialog/btn_export.png and its _over and _pressed variants,
// while the label look is found under "dialog/btn_export"; without an entry the button keeps the
// look it has.
void SetLook(wxSkinButton* button, const char* name) {
  const wxString base = wxString::Format("/skin/dialog/btn_%s", name);
  button->SetNormalImage(wxSkinTool::LoadImage(base + ".png"));
  button->SetOverImage(wxSkinTool::LoadImage(base + "_over.png"));
  button->SetPressedImage(wxSkinTool::LoadImage(base + "_pressed.png"));
  if (const wxSkinLabelLook* look = wxSkinLabels::Shared().Find(std::string("dialog/btn_") + name))
    button->SetLabelLook(*look);
}

}  // namespace

ClipOptionsDialog::ClipOptionsDialog(wxWindow* parent, const wxString& zoomed_part, const wxString& adjustments,
                                     Chosen chosen)
    : wxDialog(parent, wxID_ANY, _("Export clip"), wxDefaultPosition, wxSize(kWidth, 100), wxBORDER_NONE,
               "clip_options"),
      chosen_(std::move(chosen)) {
  // wxAutoBufferedPaintDC in OnPaint needs this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  auto* title = new wxStaticText(this, wxID_ANY, _("Export clip"), wxPoint(kMargin, 8),
                                 wxSize(kWidth - 2 * kMargin, 20), wxST_NO_AUTORESIZE);
  title->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  title->SetForegroundColour(kText);
  title->SetBackgroundColour(kHeader);
  // With both options y runs 46, 72, 98 and then 106 for the buttons, giving a height of 106 + 26
  // + 16 = 148; with one option the height is 122.
  int y = kTitleHeight + 12;
  if (!zoomed_part.empty()) zoomed_part_ = AddOption(zoomed_part, &y);
  if (!adjustments.empty()) adjustments_ = AddOption(adjustments, &y);
  y += 8;
  // x is 440 - 2 * 112 + 8 = 224, so the button ends at 320, 8 pixels before Cancel at 328.
  export_ = new wxSkinButton(this, wxID_OK, wxEmptyString, wxPoint(kWidth - 2 * (kMargin + kButtonWidth) + 8, y),
                             wxSize(kButtonWidth, kButtonHeight), wxNO_BORDER, "wxSkinButton");
  SetLook(export_, "export");
  cancel_ = new wxSkinButton(this, wxID_CANCEL, wxEmptyString, wxPoint(kWidth - kMargin - kButtonWidth, y),
                             wxSize(kButtonWidth, kButtonHeight), wxNO_BORDER, "wxSkinButton");
  SetLook(cancel_, "cancel");
  height_ = y + kButtonHeight + kMargin;
  // Borderless, the size is the client size; a client size set before the window shows would leave it 1x1.
  SetSize(kWidth, height_);
  Bind(wxEVT_PAINT, &ClipOptionsDialog::OnPaint, this);
  // The handlers don't call Skip(), so wxDialog's own handling, which would only hide a modeless
  // window, does not run.
  Bind(wxEVT_BUTTON, &ClipOptionsDialog::OnExport, this, wxID_OK);
  // Cancel, Escape (the dialog's cancel button) and the window manager's close only close it.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
  CentreOnParent();
  Show();
  export_->SetFocus();
}

wxCheckBox* ClipOptionsDialog::AddOption(const wxString& text, int* y) {
  auto* option = new wxCheckBox(this, wxID_ANY, text, wxPoint(kMargin, *y), wxSize(kWidth - 2 * kMargin, -1));
  option->SetForegroundColour(kText);
  option->SetBackgroundColour(kBody);
  option->SetValue(true);
  *y += kOptionHeight;
  return option;
}

void ClipOptionsDialog::OnExport(wxCommandEvent&) {
  ClipPictureChoice choice;
  // A null pointer means the option was not offered, which counts as not chosen.
  choice.zoomed_part = zoomed_part_ != nullptr && zoomed_part_->GetValue();
  choice.adjustments = adjustments_ != nullptr && adjustments_->GetValue();
  // The window goes first: the export's own window takes its place.
  Chosen chosen = std::move(chosen_);
  // The callback now sits in a local, so calling it below does not depend on the window's members.
  Destroy();
  if (chosen) chosen(choice);
}

void ClipOptionsDialog::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kBody));
  dc.DrawRectangle(0, 0, kWidth, height_);
  dc.SetBrush(wxBrush(kHeader));
  dc.DrawRectangle(0, 0, kWidth, kTitleHeight);
  // Without a brush the two outlines leave the fills beneath them visible.
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(kEdge));
  dc.DrawRectangle(0, 0, kWidth, height_);
  dc.SetPen(wxPen(kRim));
  dc.DrawRectangle(1, 1, kWidth - 2, height_ - 2);
}

}  // namespace tarvix
