#pragma once
// Loading of the program's fixed pictures (for example "/skin/main/kmph.png"), relative to the program's folder.
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

class wxSkinTool {
 public:
  virtual ~wxSkinTool() = default;

  // The folder that relative image paths are appended to; set once at start-up.
  static void SetImageFolder(const wxString& folder);
  static const wxString& GetImageFolder();
  // Image folder + path, unchanged; a null image when it cannot be read.
  static wxImage LoadImage(const wxString& relative_path);
  // As LoadImage, then alpha becomes a mask (below 128 transparent), or the tool mask colour is the mask colour.
  static wxImage LoadMaskedImage(const wxString& relative_path);
  static wxImage LoadImageAbsolute(const wxString& path);
  // The mask colour of images without alpha; white unless changed.
  static void SetToolMaskColour(unsigned char red, unsigned char green, unsigned char blue);
  static wxColour GetToolMaskColour();
};
