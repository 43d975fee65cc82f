#include "skin/button_labels.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include "skin/skin_button.h"
#include "skin/skin_manager.h"

namespace {

double Number(const wxXmlNode& node, const char* name, double fallback) {
  double value = fallback;
  return node.GetAttribute(name).ToCDouble(&value) ? value : fallback;
}

wxColour Colour(const wxXmlNode& node, const char* name) {
  const wxColour colour(node.GetAttribute(name, "#ffffff"));
  return colour.IsOk() ? colour : *wxWHITE;
}

}  // namespace

wxSkinLabels& wxSkinLabels::Shared() {
  static wxSkinLabels labels;
  return labels;
}

bool wxSkinLabels::Load(const wxString& path) {
  labels_.clear();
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
    const wxString anchor = node->GetAttribute("anchor", "middle");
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

void wxSkinLabels::ApplyToRegisteredButtons(const wxSkinManager& skin) const {
  for (const auto& [name, look] : labels_) {
    auto* button = dynamic_cast<wxSkinButton*>(skin.FindRegisteredWindow(wxString::FromUTF8(name)));
    if (button) button->SetLabelLook(look);
  }
}
