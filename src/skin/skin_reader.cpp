/*
 * Converts the XML elements of a skin into plain definition structs, without loading images or
 * touching windows. The readers fetch attributes as UTF-8 text through SkinAttribute and hand
 * numbers, pairs, measures and keywords to parsing helpers. A missing attribute is replaced by a
 * fallback, so absence is not an error. The frame readers walk child elements in document order
 * and try the children common to both frame kinds first; when such a child is repeated, the later
 * one overwrites the earlier.
 */
#include "skin/skin_reader.h"

#include <wx/xml/xml.h>

namespace tarvix {
namespace {

template <typename Visit>
void ForEachChildElement(const wxXmlNode& parent, Visit visit) {
  // Text and comment nodes can sit between the tags, so they are filtered out here. Only direct
  // children are visited, not deeper descendants.
  for (const wxXmlNode* child = parent.GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE) visit(*child);
}

std::string ElementName(const wxXmlNode& element) { return element.GetName().utf8_string(); }

SkinBoxDef ReadBox(const wxXmlNode& element) {
  SkinBoxDef box;
  box.measure = ReadSkinMeasure(SkinAttribute(element, "measure"));
  box.anchor = ReadBoxAnchor(SkinAttribute(element, "relate_to", "absolute"));
  box.normal = SkinAttribute(element, "normal");
  box.over = SkinAttribute(element, "over");
  box.pressed = SkinAttribute(element, "pressed");
  return box;
}

SkinFontDef ReadTitleFont(const wxXmlNode& element) {
  SkinFontDef font;
  font.face = SkinAttribute(element, "name");
  font.point_size = ReadSkinNumber(SkinAttribute(element, "size"));
  font.weight = ReadFontWeight(SkinAttribute(element, "weight"));
  // The comparison is exact: "True", "yes" or "1" all read as false.
  font.underline = SkinAttribute(element, "underline", "false") == "true";
  font.italic = SkinAttribute(element, "italic", "false") == "true";
  return font;
}

// Children that simple frames and nine-slice frames share; returns false for any other child.
template <typename Def>
bool ReadCommonFrameChild(const wxXmlNode& child, Def& def) {
  // Def can be any struct with the two box fields for maximising and minimising, the close box,
  // the title placement and the title font; both frame definitions fit.
  const std::string name = ElementName(child);
  if (name == "closebox") def.close_box = ReadBox(child);
  else if (name == "maximizebox") def.maximize_box = ReadBox(child);
  else if (name == "minimizebox") def.minimize_box = ReadBox(child);
  else if (name == "titleposition") def.title_placement = ReadTitlePlacement(SkinAttribute(child, "placement"));
  else if (name == "titlefont") def.title_font = ReadTitleFont(child);
  else return false;
  // True tells the caller that the child is used up, so it does not compare the name with its own
  // elements.
  return true;
}

// The result is an index into the slices of a frame definition, so the order of this table must
// match the order in which those are used: "top" gives 0, "bottom_right" 5 and "body" 8. An
// unknown name gives -1, which ReadFrameElement ignores.
int SliceOfElement(const std::string& name) {
  static const char* const kSliceElements[kSliceCount] = {"top",         "top_left", "top_right",
                                                           "bottom",      "bottom_left", "bottom_right",
                                                           "left",        "right",    "body"};
  for (int i = 0; i < kSliceCount; ++i)
    if (name == kSliceElements[i]) return i;
  return -1;
}

}  // namespace

std::string SkinAttribute(const wxXmlNode& element, const char* name, const char* fallback) {
  wxString value;
  // The fallback stands in only for an absent attribute. One that is present but empty returns
  // empty text, so height="" does not become the default "10".
  if (!element.GetAttribute(name, &value)) return fallback;
  return value.utf8_string();
}

SkinDescription ReadSkinDescription(const wxXmlNode& root) {
  SkinDescription d;
  d.name = SkinAttribute(root, "name");
  d.author = SkinAttribute(root, "author");
  d.comment = ExpandLineBreaks(SkinAttribute(root, "comment"));
  d.screenshot = SkinAttribute(root, "screenshot");
  d.application = SkinAttribute(root, "application");
  d.custom_info = SkinAttribute(root, "customInfo");
  return d;
}

wxSkinSimpleFrameDef ReadSimpleFrameElement(const wxXmlNode& element) {
  wxSkinSimpleFrameDef def;
  def.background = SkinAttribute(element, "skin");
  def.layout_file = SkinAttribute(element, "guibuilder");
  // Here the exact word is "yes", unlike the "true" expected by the font flags; anything else, or
  // no attribute, gives false.
  def.movable = SkinAttribute(element, "movable") == "yes";
  ForEachChildElement(element, [&def](const wxXmlNode& child) {
    if (ReadCommonFrameChild(child, def)) return;
    const std::string name = ElementName(child);
    if (name == "titlebar") def.title_bar = ReadSkinMeasure(SkinAttribute(child, "measure"));
    else if (name == "client_area") def.client_area = ReadSkinMeasure(SkinAttribute(child, "measure"));
  });
  return def;
}

wxSkinFrameDef ReadFrameElement(const wxXmlNode& element) {
  wxSkinFrameDef def;
  def.layout_file = SkinAttribute(element, "guibuilder");
  def.movable = SkinAttribute(element, "movable") == "yes";
  ForEachChildElement(element, [&def](const wxXmlNode& child) {
    if (ReadCommonFrameChild(child, def)) return;
    const std::string name = ElementName(child);
    if (name == "titlebar") {
      // A titlebar here supplies just a height, whereas the same element in a simple frame
      // supplies a whole measure.
      def.title_bar_height = ReadSkinNumber(SkinAttribute(child, "height", "10"));
    } else if (const int slice = SliceOfElement(name); slice >= 0) {
      def.slices[slice] = SkinAttribute(child, "skin");
    }
  });
  return def;
}

wxSkinWidgetDef ReadWidgetElement(const wxXmlNode& element, const SkinWidgetGroup& group, const std::string& label) {
  wxSkinWidgetDef def;
  def.kind = group.kind;
  def.shown = ReadGroupShown(SkinAttribute(element, "shown"));
  // A default label keeps the definition's initial position and size, even if the element carries
  // pos or size attributes.
  if (!IsDefaultLabel(label)) {
    const SkinPair pos = ReadSkinPair(SkinAttribute(element, "pos"));
    const SkinPair size = ReadSkinPair(SkinAttribute(element, "size"));
    def.x = pos.first;
    def.y = pos.second;
    def.width = size.first;
    def.height = size.second;
  }
  // An empty attribute name means the group does not use that slot; its image name stays empty and
  // later loads as a null image. The std::string copy supplies the null-terminated name that
  // SkinAttribute takes and lives until the call is done.
  for (std::size_t slot = 0; slot < def.images.size(); ++slot)
    if (!group.slot_attributes[slot].empty())
      def.images[slot] = SkinAttribute(element, std::string(group.slot_attributes[slot]).c_str());
  return def;
}

wxSkinWidgetPlacement ReadPlacementElement(const wxXmlNode& element) {
  wxSkinWidgetPlacement placement;
  const SkinPair pos = ReadSkinPair(SkinAttribute(element, "pos"));
  const SkinPair size = ReadSkinPair(SkinAttribute(element, "size"));
  placement.x = pos.first;
  placement.y = pos.second;
  placement.width = size.first;
  placement.height = size.second;
  // An absent attribute is read as "true" here, while ReadWidgetElement passes empty text to a
  // different parser, so the two must not be merged blindly.
  placement.shown = ReadPlacementShown(SkinAttribute(element, "shown", "true"));
  return placement;
}

// The casts wrap negative numbers: -1 becomes 4294967295, whose low 8 bits are 255.
std::array<std::uint32_t, 3> ReadTransparencyElement(const wxXmlNode& element) {
  // A missing component reads as 0, like an empty number.
  return {static_cast<std::uint32_t>(ReadSkinNumber(SkinAttribute(element, "red"))),
          static_cast<std::uint32_t>(ReadSkinNumber(SkinAttribute(element, "green"))),
          static_cast<std::uint32_t>(ReadSkinNumber(SkinAttribute(element, "blue")))};
}

}  // namespace tarvix
