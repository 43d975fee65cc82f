/*
 * Turns layout text into nested box sizers. The constructor parses at once, so GetWindowNames can
 * tell the caller which windows to supply before anything is built. Prepare and the AddWindow
 * calls must come before Create, which walks the item tree recursively and looks windows up by
 * name. The result stays owned here until ReleaseSizer hands it over.
 */
#include "skin/skin_layout_builder.h"

#include <wx/log.h>

using tarvix::LayoutItem;

namespace {

bool IsBox(const LayoutItem& item) {
  return item.kind == LayoutItem::Kind::VerticalBox || item.kind == LayoutItem::Kind::HorizontalBox;
}

wxSizerFlags FlagsOf(const LayoutItem& item) {
  wxSizerFlags flags(item.proportion);
  if (item.border > 0) flags.Border(wxALL, item.border);
  if (item.expand) flags.Expand();
  if (item.centre) flags.Centre();
  return flags;
}

}  // namespace

wxSkinLayoutBuilder::wxSkinLayoutBuilder(const wxString& text) : parsed_(tarvix::ParseLayout(text.utf8_string())) {}

wxSkinLayoutBuilder::~wxSkinLayoutBuilder() = default;

void wxSkinLayoutBuilder::Prepare(wxWindow* parent, wxWindowID) { parent_ = parent; }

std::vector<std::string> wxSkinLayoutBuilder::GetWindowNames() const {
  return parsed_.root ? tarvix::LayoutWindowNames(*parsed_.root) : std::vector<std::string>();
}

void wxSkinLayoutBuilder::AddWindow(const std::string& name, wxWindow* window) {
  if (window) windows_[name] = window;
}

bool wxSkinLayoutBuilder::Create(wxWindowID) {
  if (!parsed_.root) {
    wxLogError("Layout line %d: %s", parsed_.error_line, wxString::FromUTF8(parsed_.error));
    return false;
  }
  if (!parent_) return false;
  sizer_.reset(BuildBox(*parsed_.root));
  return true;
}

wxSizer* wxSkinLayoutBuilder::ReleaseSizer() { return sizer_.release(); }

wxSizer* wxSkinLayoutBuilder::BuildBox(const LayoutItem& box) {
  auto* sizer = new wxBoxSizer(box.kind == LayoutItem::Kind::VerticalBox ? wxVERTICAL : wxHORIZONTAL);
  for (const LayoutItem& child : box.children) AddItem(*sizer, child);
  return sizer;
}

void wxSkinLayoutBuilder::AddItem(wxSizer& sizer, const LayoutItem& item) {
  if (IsBox(item)) {
    // The outer sizer takes ownership of the nested one, so owning the root is enough to own the
    // whole tree.
    sizer.Add(BuildBox(item), FlagsOf(item));
  } else if (item.kind == LayoutItem::Kind::Space) {
    // Spaces are square, so a size of 8 separates neighbours by 8 pixels in a row and in a column
    // alike.
    sizer.Add(item.size, item.size, FlagsOf(item).GetProportion(), FlagsOf(item).GetFlags(), item.border);
  } else {
    const auto found = windows_.find(item.name);
    wxWindow* window = found == windows_.end() ? nullptr : found->second;
    if (!window) {
      wxLogError("Layout: no window named \"%s\"", wxString::FromUTF8(item.name));
    } else if (window->GetParent() != parent_) {
      // A sizer may only arrange children of the window it belongs to.
      wxLogError("Layout: window \"%s\" is not inside this frame", wxString::FromUTF8(item.name));
    } else {
      // A skin applied again builds a new layout while the old one still holds the window.
      if (wxSizer* previous = window->GetContainingSizer()) previous->Detach(window);
      // Detaching first also settles a name mentioned twice in one layout: the window leaves its
      // first place and the last mention wins.
      sizer.Add(window, FlagsOf(item));
    }
  }
}
