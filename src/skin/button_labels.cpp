/*
 * Reads label descriptions from an XML file, hands them to the registered buttons and frames, and
 * does the text drawing for them. Load sorts the entries into two maps, one look per button name
 * and a list of looks per frame name, and ApplyToRegisteredButtons then passes them on, so it has
 * to run after Load and after the windows are registered. SkinLabelBounds and DrawSkinLabel share
 * LayOutLabel, which keeps the measured place and the drawn place the same.
 */
#include "skin/button_labels.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include <cmath>

#include "skin/skin_button.h"
#include "skin/skin_frame.h"
#include "skin/skin_manager.h"

namespace {

// ToCDouble expects a point as the decimal mark whatever the user's language, so "1.5" reads the
// same everywhere. A missing attribute is an empty string, which fails to convert and gives the
// fallback.
double Number(const wxXmlNode& node, const char* name, double fallback) {
  double value = fallback;
  return node.GetAttribute(name).ToCDouble(&value) ? value : fallback;
}

wxColour Colour(const wxXmlNode& node, const char* name) {
  // White stands in both for a missing attribute and for a text that wxColour cannot read.
  const wxColour colour(node.GetAttribute(name, "#ffffff"));
  return colour.IsOk() ? colour : *wxWHITE;
}

}  // namespace

wxSkinLabels& wxSkinLabels::Shared() {
  static wxSkinLabels labels;
  return labels;
}

bool wxSkinLabels::Load(const wxString& path) {
  // Emptied before the file is opened, so a failed load leaves no labels rather than the old ones.
  // Pointers from Find and references from FrameLabels to stored looks end here too.
  labels_.clear();
  frame_labels_.clear();
  wxXmlDocument document;
  {
    wxLogNull quiet;  // a skin without labels is a skin all the same
    if (!document.Load(path) || !document.GetRoot()) return false;
  }
  for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext()) {
    if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Label") continue;
    wxSkinLabelLook look;
    look.english = node->GetAttribute("text");
    look.centre_x = Number(*node, "x", 0);
    // A window's words stand by their start unless told; a button's are centred.
    const wxString anchor = node->GetAttribute("anchor", node->HasAttribute("frame") ? "start" : "middle");
    // An anchor word other than "start" or "end" counts as the middle.
    look.anchor = anchor == "start" ? wxSkinLabelLook::Anchor::kStart
                                    : anchor == "end" ? wxSkinLabelLook::Anchor::kEnd : wxSkinLabelLook::Anchor::kMiddle;
    look.baseline_y = Number(*node, "y", 0);
    look.pixel_size = Number(*node, "size", 10);
    look.family = node->GetAttribute("family");
    look.bold = node->GetAttribute("weight", "bold") == "bold";
    look.normal = Colour(*node, "normal");
    look.over = Colour(*node, "over");
    look.pressed = Colour(*node, "pressed");
    look.pressed_dy = static_cast<int>(Number(*node, "pressed_dy", 0));
    look.spacing = Number(*node, "spacing", 0);
    // A frame may have many entries, kept in file order. For a button name the last entry wins,
    // and an entry with a frame attribute has its name ignored.
    if (node->HasAttribute("frame"))
      frame_labels_[node->GetAttribute("frame").utf8_string()].push_back(look);
    else
      labels_[node->GetAttribute("name").utf8_string()] = look;
  }
  return true;
}

const wxSkinLabelLook* wxSkinLabels::Find(const std::string& name) const {
  const auto found = labels_.find(name);
  return found == labels_.end() ? nullptr : &found->second;
}

std::vector<std::string> wxSkinLabels::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : labels_) names.push_back(entry.first);
  return names;
}

const std::vector<wxSkinLabelLook>& wxSkinLabels::FrameLabels(const std::string& frame) const {
  // Static so that the reference returned for an unknown frame stays valid after the call.
  static const std::vector<wxSkinLabelLook> kNone;
  const auto found = frame_labels_.find(frame);
  return found == frame_labels_.end() ? kNone : found->second;
}

void wxSkinLabels::ApplyToRegisteredButtons(const wxSkinManager& skin) const {
  for (const auto& [name, look] : labels_) {
    // The cast gives null both for a name that no window is registered under and for a window of
    // another type, so such labels are skipped. The button translates the text during this call,
    // so a change of language needs another pass.
    auto* button = dynamic_cast<wxSkinButton*>(skin.FindRegisteredWindow(wxString::FromUTF8(name)));
    if (button) button->SetLabelLook(look);
  }
  for (const auto& [name, looks] : frame_labels_) {
    if (auto* frame = dynamic_cast<wxSkinFrame*>(skin.FindRegisteredWindow(wxString::FromUTF8(name)))) {
      frame->SetWords(looks);
      frame->Refresh();
    }
  }
}

namespace {

// Bounds are those of the label at rest. Empty advances tell DrawSkinLabel to draw the text as one
// string.
struct LabelLayout {
  wxRect bounds;
  std::vector<wxCoord> advances;  // of each character, when the letters are spaced
};

// Leaves the look's font selected in the DC, and DrawSkinLabel draws with it. A look of 16 pixels
// asks for 16 * 72 / 96 = 12 points.
LabelLayout LayOutLabel(wxDC& dc, const wxString& text, const wxSkinLabelLook& look) {
  // The look's em size is in pixels, as the skin's images are drawn; the toolkit's fonts are sized in points at
  // 96 pixels to the inch.
  dc.SetFont(wxFont(wxFontInfo(look.pixel_size * 72.0 / 96.0).FaceName(look.family).Bold(look.bold)));
  LabelLayout layout;
  wxCoord width = 0, height = 0, descent = 0;
  dc.GetTextExtent(text, &width, &height, &descent);
  // Spaced letters are set one by one, each followed by the spacing, as the skin's pictures set them.
  if (look.spacing > 0) {
    double spaced = 0;
    for (const wxUniChar character : text) {
      layout.advances.push_back(dc.GetTextExtent(wxString(character)).x);
      // The spacing also follows the last letter: three letters of 8 with a spacing of 1.5 add up
      // to 28.5, rounded to 29. A centred label therefore has its visible letters slightly left of
      // the anchor.
      spaced += layout.advances.back() + look.spacing;
    }
    width = static_cast<wxCoord>(std::lround(spaced));
  }
  // With x at 50 and a width of 21, the left edge is 50 for a start anchor, 29 for an end anchor
  // and 39.5, rounded to 40, for the middle.
  const double left = look.anchor == wxSkinLabelLook::Anchor::kStart ? look.centre_x
                      : look.anchor == wxSkinLabelLook::Anchor::kEnd ? look.centre_x - width
                                                                      : look.centre_x - width / 2.0;
  // DrawText wants the top of the text, so the part above the baseline is taken off: baseline 30,
  // height 20 and descent 4 give 30 - 16 = 14.
  const int y = static_cast<int>(std::lround(look.baseline_y)) - (height - descent);
  layout.bounds = wxRect(static_cast<int>(std::lround(left)), y, width, height);
  return layout;
}

}  // namespace

wxRect SkinLabelBounds(wxDC& dc, const wxString& text, const wxSkinLabelLook& look) {
  return LayOutLabel(dc, text, look).bounds;
}

void DrawSkinLabel(wxDC& dc, const wxString& text, const wxSkinLabelLook& look, const wxColour& colour, int dy) {
  const LabelLayout layout = LayOutLabel(dc, text, look);
  dc.SetTextForeground(colour);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int y = layout.bounds.y + dy;
  if (layout.advances.empty()) {
    dc.DrawText(text, layout.bounds.x, y);
    return;
  }
  // Kept as a fraction and rounded for each letter, so rounding errors do not add up: from 0,
  // advances of 8 with a spacing of 1.5 draw at 0, 10 and 19.
  double x = layout.bounds.x;
  std::size_t index = 0;
  for (const wxUniChar character : text) {
    dc.DrawText(wxString(character), static_cast<int>(std::lround(x)), y);
    x += layout.advances[index++] + look.spacing;
  }
}
