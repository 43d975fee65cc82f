#include "app/playback_note_view.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "app/main_frame.h"
#include "app/video_pane.h"
#include "playback/playback_note.h"

namespace tarvix {

namespace {

constexpr int kNoteHeight = 22;

}  // namespace

PlaybackNoteView::PlaybackNoteView(MainWindowParts& parts) : parts_(parts) {
  banner_ = new wxWindow(parts.frame, wxID_ANY, wxDefaultPosition, wxSize(10, kNoteHeight), wxBORDER_NONE, "note");
  banner_->SetBackgroundColour(wxColour(24, 24, 24));
  text_ = new wxStaticText(banner_, wxID_ANY, wxEmptyString, wxPoint(8, 3), wxDefaultSize, wxST_NO_AUTORESIZE);
  text_->SetForegroundColour(wxColour(240, 180, 60));
  text_->SetFont(wxFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  // The main window keeps the mouse and the keys.
  banner_->Disable();
  banner_->Hide();
}

void PlaybackNoteView::Render(const ViewerState& state, const ViewerState& previous) {
  const bool new_playback = state.opens != previous.opens;
  viewer_note_ = wxString::FromUTF8(PlaybackNoteText(state.skipped));
  // A command's note belongs to the moment: another recording opening ends it.
  if (new_playback) command_note_.clear();
  ShowText(viewer_note_.empty() ? command_note_ : viewer_note_);
}

void PlaybackNoteView::ShowCommandNote(const wxString& text) {
  command_note_ = text;
  ShowText(viewer_note_.empty() ? command_note_ : viewer_note_);
}

wxString PlaybackNoteView::Text() const { return banner_->IsShown() ? text_->GetLabel() : wxString(); }

void PlaybackNoteView::ShowText(const wxString& text) {
  if (text.empty()) {
    if (banner_->IsShown()) banner_->Hide();
    return;
  }
  // Along the bottom of the front pane, wherever the pane is (also while it fills the window).
  const wxWindow* pane = parts_.videoplayer0;
  const wxRect place(pane->GetPosition().x, pane->GetPosition().y + pane->GetSize().y - kNoteHeight,
                     pane->GetSize().x, kNoteHeight);
  if (banner_->GetRect() != place) banner_->SetSize(place);
  text_->SetSize(place.width - 16, kNoteHeight - 4);
  if (text_->GetLabel() != text) text_->SetLabel(text);
  if (!banner_->IsShown()) {
    banner_->Show();
    // A window of its own, above the pane's, which the media library draws into.
    NativeVideoWindow(*banner_);
  }
  if (GdkWindow* window = gtk_widget_get_window(banner_->GetHandle())) gdk_window_raise(window);
}

}  // namespace tarvix
