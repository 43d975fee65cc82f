#pragma once
// Turns the elements of a skin document into definitions; the engine decides where they go.
#include <array>
#include <cstdint>
#include <string>

#include "skin/skin_defs.h"
#include "skin/skin_format.h"

class wxXmlNode;

namespace tarvix {

// An attribute's text as UTF-8, or the fallback when the attribute is absent.
std::string SkinAttribute(const wxXmlNode& element, const char* name, const char* fallback = "");

SkinDescription ReadSkinDescription(const wxXmlNode& root);
wxSkinSimpleFrameDef ReadSimpleFrameElement(const wxXmlNode& element);
wxSkinFrameDef ReadFrameElement(const wxXmlNode& element);
// One child of a widget group, stored under label (the element's name, or the group's keyword for "default").
wxSkinWidgetDef ReadWidgetElement(const wxXmlNode& element, const SkinWidgetGroup& group, const std::string& label);
wxSkinWidgetPlacement ReadPlacementElement(const wxXmlNode& element);
// Red, green and blue as read; only their low 8 bits are ever used.
std::array<std::uint32_t, 3> ReadTransparencyElement(const wxXmlNode& element);

}  // namespace tarvix
