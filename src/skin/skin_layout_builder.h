#pragma once
// Builds the sizer a skin's layout file describes (format: skin/layout_format.h) from the frame's named windows.
#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/window.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/layout_format.h"

class wxSkinLayoutBuilder {
 public:
  // Reads the layout text; mistakes in it are reported when the layout is created.
  explicit wxSkinLayoutBuilder(const wxString& text);
  ~wxSkinLayoutBuilder();

  // The window whose children the layout arranges.
  void Prepare(wxWindow* parent, wxWindowID id = wxID_ANY);
  // The names of the windows the layout mentions.
  std::vector<std::string> GetWindowNames() const;
  // The window to place under a name the layout mentions.
  void AddWindow(const std::string& name, wxWindow* window);
  // Builds the sizer; false, with the reason in the error log, when the text is not a valid layout. A named window
  // that was not given, or is not a child of the parent, is reported and left out.
  bool Create(wxWindowID id = wxID_ANY);
  // The built sizer, which the caller then owns; nullptr before a successful Create.
  wxSizer* ReleaseSizer();

 private:
  wxSizer* BuildBox(const tarvix::LayoutItem& box);
  void AddItem(wxSizer& sizer, const tarvix::LayoutItem& item);

  tarvix::LayoutParseResult parsed_;
  wxWindow* parent_ = nullptr;
  std::map<std::string, wxWindow*> windows_;
  std::unique_ptr<wxSizer> sizer_;
};
