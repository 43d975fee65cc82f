#pragma once
// A short note in the main window: says in a line what just happened (where a snapshot, an export or a clip went),
// and goes away by itself after a few seconds. A note about a saved file
// offers to show the file in the desktop's file manager. A new note replaces the one shown.
#include <wx/panel.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class wxButton;
class wxStaticText;

namespace tarvix {

class WindowNote : public wxPanel {
 public:
  static constexpr int kShownMs = 6000;

  // `place` gives the note's area in the parent's client coordinates at the moment it is shown (it differs in
  // full screen); the text is centred in it.
  WindowNote(wxWindow* parent, std::function<wxRect()> place);

  // A note of text alone.
  void ShowNote(const wxString& text, int shown_ms = kShownMs);
  // A note about a saved file, with a button that shows `file` in the file manager.
  void ShowFileNote(const wxString& text, const std::string& file, int shown_ms = kShownMs);

  // Moves a shown note to its place in the window's new layout, above the pictures.
  void FollowLayout();

  bool IsNoteShown() const { return IsShown(); }
  wxString NoteText() const;
  // The "Show in folder" button; shown only with a file note.
  wxButton* FolderButton() const { return folder_button_; }

 private:
  void Present(const wxString& text, int shown_ms);
  void OnFolderButton(wxCommandEvent& event);

  std::function<wxRect()> place_;
  wxStaticText* text_ = nullptr;
  wxButton* folder_button_ = nullptr;
  wxTimer timer_;
  std::string file_;
};

}  // namespace tarvix
