/*
 * Shows one note at a time: both kinds of note go through Present, which sets the text, places the
 * panel and starts a one-shot timer that hides it. The remembered file and the button's visibility
 * are set before Present runs, so its layout already counts the button in or out. The place
 * callback is asked again at each showing and at each layout change while shown.
 */
#include "app/window_note.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

#include "platform/file_manager.h"

namespace tarvix {

WindowNote::WindowNote(wxWindow* parent, std::function<wxRect()> place)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "window_note"),
      place_(std::move(place)),
      timer_(this) {
  SetBackgroundColour(wxColour(39, 39, 39));
  text_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
  text_->SetForegroundColour(wxColour(255, 255, 255));
  folder_button_ = new wxButton(this, wxID_ANY, _("Show in folder"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(text_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
  row->Add(folder_button_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  SetSizer(row);
  folder_button_->Bind(wxEVT_BUTTON, &WindowNote::OnFolderButton, this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
  Hide();
}

void WindowNote::ShowNote(const wxString& text, int shown_ms) {
  file_.clear();
  folder_button_->Hide();
  Present(text, shown_ms);
}

void WindowNote::ShowFileNote(const wxString& text, const std::string& file, int shown_ms) {
  file_ = file;
  folder_button_->Show();
  Present(text, shown_ms);
}

wxString WindowNote::NoteText() const { return text_->GetLabel(); }

void WindowNote::Present(const wxString& text, int shown_ms) {
  text_->SetLabel(text);
  text_->SetToolTip(text);
  SetSize(place_());
  Layout();
  Show();
  // Above the pictures, also when a pane fills the screen.
  Raise();
  // Starting a running wxTimer restarts it, so a note that replaces another gets its full time.
  timer_.StartOnce(shown_ms);
}

void WindowNote::FollowLayout() {
  // A hidden note can be left where it is, since Present asks for the place anew.
  if (!IsShown()) return;
  SetSize(place_());
  Layout();
  Raise();
}

void WindowNote::OnFolderButton(wxCommandEvent&) {
  if (!file_.empty()) ShowInFileManager(file_);
  Hide();
  timer_.Stop();
}

}  // namespace tarvix
