#pragma once
// The words of skinned buttons, drawn by the program over label-free images so that they read in the user's
// language: skin_labels.xml gives each button's English text, where it stands and how it looks; the text shown is
// the catalog's for that English text.
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

class wxSkinManager;

// How and where one button's label is drawn, in the button's own pixels at the skin's scale of 1.
struct wxSkinLabelLook {
  wxString english;         // the text in the skin file, the catalog's key
  enum class Anchor { kStart, kMiddle, kEnd };
  Anchor anchor = Anchor::kMiddle;  // which of the text's ends (or its middle) stands at x
  double centre_x = 0;      // the anchor's x
  double baseline_y = 0;    // and stands on this line
  double pixel_size = 10;   // the font's em size in pixels
  wxString family;
  bool bold = true;
  wxColour normal, over, pressed;
  int pressed_dy = 0;       // pixels down while pressed
  double spacing = 0;       // pixels after each character
};

// Where a label's text stands when drawn (in the DC's pixels, not moved down).
wxRect SkinLabelBounds(wxDC& dc, const wxString& text, const wxSkinLabelLook& look);
// Draws a label's text where its look puts it, in a colour, `dy` pixels lower.
void DrawSkinLabel(wxDC& dc, const wxString& text, const wxSkinLabelLook& look, const wxColour& colour, int dy = 0);

class wxSkinLabels {
 public:
  // The labels of the process, read by Load.
  static wxSkinLabels& Shared();

  // Reads a labels file; false, and no labels, when it cannot be read. Replaces what was read before.
  bool Load(const wxString& path);
  // The label of a skin name ("btn_fileopen", or "dialog/btn_cancel" for a button the code skins by path).
  const wxSkinLabelLook* Find(const std::string& name) const;
  // Every skin name that has a label.
  std::vector<std::string> Names() const;
  // A window's own words over its background, by the window's skin name ("PlayerFrame").
  const std::vector<wxSkinLabelLook>& FrameLabels(const std::string& frame) const;
  // Gives each registered button that has a label its look and its text in the user's language, and each
  // registered skinned frame its words.
  void ApplyToRegisteredButtons(const wxSkinManager& skin) const;

 private:
  std::map<std::string, wxSkinLabelLook> labels_;
  std::map<std::string, std::vector<wxSkinLabelLook>> frame_labels_;
};
