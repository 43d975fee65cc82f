#include "app/clip_export_dialog.h"

#include <wx/dcbuffer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/then_on_window.h"
#include "clip/clip_export.h"
#include "skin/skin_button.h"
#include "skin/skin_tool.h"

namespace tarvix {
namespace {

// The skin's colours and the window's measures.
const wxColour kBody(46, 46, 46);
const wxColour kEdge(17, 17, 17);
const wxColour kRim(61, 61, 61);
const wxColour kHeader(34, 34, 34);
const wxColour kGroove(21, 21, 21);
const wxColour kAccent(43, 125, 233);
const wxColour kText(232, 232, 232);
const wxColour kMuted(138, 138, 138);
const wxColour kFailure(240, 128, 112);
constexpr int kWidth = 440;
constexpr int kHeight = 172;
constexpr int kTitleHeight = 34;
constexpr int kMargin = 16;
const wxRect kBar(kMargin, 82, kWidth - 2 * kMargin, 10);
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;

wxString ProgressText(int percent, double seconds_left) {
  wxString text = wxString::Format("%d%%", percent);
  if (seconds_left >= 0) {
    const auto left_ms = static_cast<std::int64_t>(std::ceil(seconds_left)) * 1000;
    text += wxString::FromUTF8(" \u00b7 ") + wxString::Format(_("%s left"), wxString::FromUTF8(ClipTimeText(left_ms)));
  }
  return text;
}

}  // namespace

ClipExportDialog::ClipExportDialog(wxWindow* parent, const ClipRequest& request, Finished finished)
    : ClipExportDialog(parent, _("Export clip"), std::move(finished)) {
  // A clip to the end is named by the recording's length, which the export learns when it opens the recording:
  // the window names the file the export is writing once it knows.
  if (!request.output_path.empty())
    SetFileName(std::filesystem::path(request.output_path).filename().string());
  else if (request.to_ms != kClipToEnd)
    SetFileName(ClipFileName(request.recording_name, request.from_ms, request.to_ms));
  else
    SetFileName(request.recording_name);
  const auto name_file = ThenOnWindow(*this, [this](const std::string& name) { SetFileName(name); });
  Begin([request, name_file](const ClipProgressCallback& report, const std::atomic<bool>& cancel) {
    return ExportClip(request, report, cancel, [name_file](const std::string& video_path) {
      name_file(std::filesystem::path(video_path).filename().string());
    });
  });
}

ClipExportDialog::ClipExportDialog(wxWindow* parent, const wxString& title, const std::string& file_name,
                                   ExportWork work, Finished finished)
    : ClipExportDialog(parent, title, std::move(finished)) {
  SetFileName(file_name);
  Begin(std::move(work));
}

ClipExportDialog::ClipExportDialog(wxWindow* parent, const wxString& title_text, Finished finished)
    : wxDialog(parent, wxID_ANY, title_text, wxDefaultPosition, wxSize(kWidth, kHeight), wxBORDER_NONE,
               "clip_export"),
      finished_(std::move(finished)) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Borderless, the size is the client size; a client size set before the window shows would leave it 1x1.
  SetSize(kWidth, kHeight);
  auto* title = new wxStaticText(this, wxID_ANY, title_text, wxPoint(kMargin, 8), wxSize(kWidth - 2 * kMargin, 20),
                                 wxST_NO_AUTORESIZE);
  title->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  title->SetForegroundColour(kText);
  title->SetBackgroundColour(kHeader);
  file_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxPoint(kMargin, 50), wxSize(kWidth - 2 * kMargin, -1),
                           wxST_ELLIPSIZE_MIDDLE);
  file_->SetForegroundColour(kMuted);
  file_->SetBackgroundColour(kBody);
  status_ = new wxStaticText(this, wxID_ANY, ProgressText(0, -1), wxPoint(kMargin, 102),
                             wxSize(kWidth - 3 * kMargin - kButtonWidth, -1));
  status_->SetForegroundColour(kText);
  status_->SetBackgroundColour(kBody);
  button_ = new wxSkinButton(this, wxID_CANCEL, wxEmptyString,
                             wxPoint(kWidth - kMargin - kButtonWidth, kHeight - kMargin - kButtonHeight),
                             wxSize(kButtonWidth, kButtonHeight), wxNO_BORDER, "wxSkinButton");
  SetButtonLook("cancel");
  Bind(wxEVT_PAINT, &ClipExportDialog::OnPaint, this);
  // The button's click, Escape (which the dialog turns into the cancel button's event) and the window manager's
  // close all act as the button does; the dialog's own handling would only hide the window.
  Bind(wxEVT_BUTTON, &ClipExportDialog::OnButton, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    OnButton(press);
  });
  CentreOnParent();
}

void ClipExportDialog::SetFileName(const std::string& name) {
  const wxString label = wxString::FromUTF8(name);
  if (file_->GetLabel() != label) file_->SetLabel(label);
}

void ClipExportDialog::Begin(ExportWork work) {
  // The worker's reports come to this window's turn of the event loop, and to nothing once the window went.
  job_ = std::make_unique<ExportJob>(
      std::move(work),
      ThenOnWindow(*this, [this](double fraction, double seconds_left) { ShowProgress(fraction, seconds_left); }),
      ThenOnWindow(*this, [this](const ClipResult& result) { OnDone(result); }));
  Show();
}

ClipExportDialog::~ClipExportDialog() {
  // A window closed with its parent cancels the export and waits for the worker.
  job_.reset();
  if (finished_) finished_(result_);
}

wxString ClipExportDialog::GetStatusText() const { return status_->GetLabel(); }

wxString ClipExportDialog::GetFileName() const { return file_->GetLabel(); }

void ClipExportDialog::SetButtonLook(const char* name) {
  const wxString base = wxString::Format("/skin/dialog/btn_%s", name);
  button_->SetNormalImage(wxSkinTool::LoadImage(base + ".png"));
  button_->SetOverImage(wxSkinTool::LoadImage(base + "_over.png"));
  button_->SetPressedImage(wxSkinTool::LoadImage(base + "_pressed.png"));
  if (const wxSkinLabelLook* look = wxSkinLabels::Shared().Find(std::string("dialog/btn_") + name))
    button_->SetLabelLook(*look);
  button_->Refresh(false);
}

void ClipExportDialog::ShowProgress(double fraction, double seconds_left) {
  if (done_) return;
  percent_ = std::clamp(static_cast<int>(fraction * 100), 0, 100);
  if (button_->IsEnabled()) status_->SetLabel(ProgressText(percent_, seconds_left));
  RefreshRect(wxRect(kBar).Inflate(1));
}

void ClipExportDialog::OnDone(const ClipResult& result) {
  done_ = true;
  result_ = result;
  job_.reset();
  if (result_.outcome == ClipOutcome::kFailed) {
    ShowFailure(result_.message);
    return;
  }
  // Written, or cancelled and nothing left behind: the window has nothing more to say.
  Destroy();
}

// Turns the progress window into a message window: failed_ makes the button close it at once and
// empties the bar.
void ClipExportDialog::ShowFailure(const std::string& message) {
  failed_ = true;
  status_->SetForegroundColour(kFailure);
  status_->SetLabel(wxString::FromUTF8(message));
  status_->Wrap(kWidth - 3 * kMargin - kButtonWidth);
  SetButtonLook("close");
  // Cancel may have disabled it before the failure came in.
  button_->Enable();
  Refresh(false);
}

void ClipExportDialog::OnButton(wxCommandEvent&) {
  if (failed_) {
    Destroy();
    return;
  }
  // The export stops between packets and removes what it wrote; its end closes the window.
  if (job_) job_->Cancel();
  button_->Disable();
  status_->SetLabel(_("Cancelling\u2026"));
}

void ClipExportDialog::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kBody));
  dc.DrawRectangle(0, 0, kWidth, kHeight);
  dc.SetBrush(wxBrush(kHeader));
  dc.DrawRectangle(0, 0, kWidth, kTitleHeight);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(kEdge));
  dc.DrawRectangle(0, 0, kWidth, kHeight);
  dc.SetPen(wxPen(kRim));
  dc.DrawRectangle(1, 1, kWidth - 2, kHeight - 2);
  // The bar: a groove, filled with the accent colour up to the share done.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kGroove));
  dc.DrawRoundedRectangle(kBar, kBar.height / 2.0);
  // The bar is 408 pixels wide, so 50 percent fills 204.
  const int filled = failed_ ? 0 : kBar.width * percent_ / 100;
  if (filled > 0) {
    dc.SetBrush(wxBrush(kAccent));
    // Never narrower than the bar is high, which keeps the rounded ends whole: 1 percent would be
    // 4 pixels and is drawn as 10.
    dc.DrawRoundedRectangle(wxRect(kBar.x, kBar.y, std::max(filled, kBar.height), kBar.height), kBar.height / 2.0);
  }
}

}  // namespace tarvix
