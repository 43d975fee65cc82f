// libFuzzer target: any bytes as a skin file. The XML itself is parsed by wxWidgets (wxXmlDocument over expat,
// not instrumented here); the target runs every element of the tree through each of our element readers and the
// value rules they use, which is more than the engine's own dispatch by element name would reach.
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/skin_format.h"
#include "skin/skin_reader.h"

namespace {

// The numbers of a skin are read like strtol with base 10, saturating at the 32-bit limits.
void CheckNumberRule(const std::string& text) {
  const long wide = std::strtol(text.c_str(), nullptr, 10);
  const std::int32_t expected = static_cast<std::int32_t>(std::clamp<long>(wide, INT32_MIN, INT32_MAX));
  if (tarvix::ReadSkinNumber(text) != expected) __builtin_trap();
}

void CheckLimits(std::int32_t position, std::int32_t length) {
  const std::int32_t p = tarvix::LimitSkinPosition(position), l = tarvix::LimitSkinLength(length);
  if (p != -1 && (p < -tarvix::kSkinCoordinateLimit || p > tarvix::kSkinCoordinateLimit)) __builtin_trap();
  if (l != -1 && (l < 0 || l > tarvix::kSkinCoordinateLimit)) __builtin_trap();
}

void ReadElementEveryWay(const wxXmlNode& element) {
  const std::string name = element.GetName().utf8_string();
  (void)tarvix::ReadSimpleFrameElement(element);
  (void)tarvix::ReadFrameElement(element);
  const wxSkinWidgetPlacement placement = tarvix::ReadPlacementElement(element);
  CheckLimits(placement.x, placement.width);
  CheckLimits(placement.y, placement.height);
  (void)tarvix::ReadTransparencyElement(element);
  for (const char* group_name : {"Buttons", "Checkboxes", "Radiobuttons", "Gauges", "Sliders", "Panels"}) {
    const tarvix::SkinWidgetGroup* group = tarvix::FindSkinWidgetGroup(group_name);
    if (group == nullptr) __builtin_trap();
    const std::string label = name == "default" ? std::string(group->keyword) : name;
    const wxSkinWidgetDef def = tarvix::ReadWidgetElement(element, *group, label);
    if (def.kind != group->kind) __builtin_trap();
  }
  for (const wxXmlAttribute* attribute = element.GetAttributes(); attribute; attribute = attribute->GetNext())
    CheckNumberRule(attribute->GetValue().utf8_string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static wxInitializer initializer;
  wxLog::EnableLogging(false);  // expat's complaints about broken documents
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckNumberRule(std::string(reinterpret_cast<const char*>(data), size));
  wxMemoryInputStream stream(data, size);
  wxXmlDocument document;
  if (!document.Load(stream, "UTF-8") || !document.GetRoot()) return 0;
  (void)tarvix::ReadSkinDescription(*document.GetRoot());
  // Depth first without recursion; the input size bounds the tree.
  std::vector<const wxXmlNode*> pending{document.GetRoot()};
  while (!pending.empty()) {
    const wxXmlNode* node = pending.back();
    pending.pop_back();
    if (node->GetType() == wxXML_ELEMENT_NODE) ReadElementEveryWay(*node);
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) pending.push_back(child);
  }
  return 0;
}
