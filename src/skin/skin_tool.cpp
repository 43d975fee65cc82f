/*
 * Loads pictures from a set folder plus a relative path, or from a full path, and can give them a
 * mask; the folder and the mask colour sit in one shared state, so a setter affects only loads
 * made after it.
 */
#include "skin/skin_tool.h"

#include "skin/skin_files.h"

namespace {

struct ToolState {
  wxString folder;
  wxColour mask_colour{255, 255, 255};
};

ToolState& State() {
  static ToolState state;
  return state;
}

}  // namespace

void wxSkinTool::SetImageFolder(const wxString& folder) { State().folder = folder; }

const wxString& wxSkinTool::GetImageFolder() { return State().folder; }

wxImage wxSkinTool::LoadImage(const wxString& relative_path) {
  // No separator is added between the two: folder "/app" works with "/skin/main/kmph.png" because
  // the path brings its own slash.
  return tarvix::ReadSkinImageFile(State().folder + relative_path);
}

wxImage wxSkinTool::LoadMaskedImage(const wxString& relative_path) {
  wxImage image = LoadImage(relative_path);
  if (!image.IsOk()) return image;
  if (image.HasAlpha()) {
    image.ConvertAlphaToMask(wxIMAGE_ALPHA_THRESHOLD);
  } else {
    const wxColour& mask = State().mask_colour;
    image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
  }
  return image;
}

wxImage wxSkinTool::LoadImageAbsolute(const wxString& path) { return tarvix::ReadSkinImageFile(path); }

void wxSkinTool::SetToolMaskColour(unsigned char red, unsigned char green, unsigned char blue) {
  State().mask_colour = wxColour(red, green, blue);
}

wxColour wxSkinTool::GetToolMaskColour() { return State().mask_colour; }
