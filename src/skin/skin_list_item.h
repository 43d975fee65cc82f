#pragma once
// One cell of the skinned list (also a column definition), and the list of cells that makes up one column.
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A cell: its size, font, text and colours. spare and user_value are carried for the callers; the list ignores them.
struct wxSkinListItem {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t spare = 0;
  wxFont font;
  wxString text;
  wxColour background = *wxBLACK;
  wxColour foreground = *wxWHITE;
  std::int32_t user_value = 0;
};

// An ordered list of cells that owns copies of what is appended to it.
class wxSkinMyList {
 public:
  // Appends a copy; returns the new number of items.
  std::size_t Append(const wxSkinListItem& item);
  std::size_t GetCount() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  // The item at an index, or nullptr when there is none.
  const wxSkinListItem* Item(std::size_t index) const;
  void Clear() { items_.clear(); }
  void Reserve(std::size_t count) { items_.reserve(count); }
  // Empties the list and hands over what it held, for the caller to free when it suits it.
  std::vector<wxSkinListItem> TakeItems() { return std::exchange(items_, {}); }

  std::vector<wxSkinListItem>::const_iterator begin() const { return items_.begin(); }
  std::vector<wxSkinListItem>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<wxSkinListItem> items_;
};
