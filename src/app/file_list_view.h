#pragma once
// The file list on screen: rows of the recording list copied into the list control, and the list's scrolling by
// its vertical slider.
#include <wx/string.h>

#include <string>
#include <vector>

#include "library/file_list.h"
#include "library/list_scroll.h"

class wxSkinListCtrl;
class wxSkinVSlider;

namespace tarvix {

// Paths and names between the toolkit's strings and the file system's bytes (UTF-8 by default; other bytes pass
// through unchanged).
std::string ToFileName(const wxString& text);
wxString FromFileName(const std::string& bytes);

// Replaces the list's rows with three cells each (kind, date, name) and repaints it. The list starts at its top.
void ShowListRows(wxSkinListCtrl& list, const std::vector<ListRow>& rows);
// The same in steps, for a list too long to add in one go: the list emptied, then rows [from, to) appended.
void ClearListRows(wxSkinListCtrl& list);
void AppendListRows(wxSkinListCtrl& list, const std::vector<ListRow>& rows, std::size_t from, std::size_t to);

// What the scrolling arithmetic needs to know of the list and its slider.
ListGeometry GeometryOf(const wxSkinListCtrl& list, const wxSkinVSlider& slider);

// Shows the rows the slider's value stands for; a list that fits is put back to its top, with the slider.
void SyncListToSlider(wxSkinListCtrl& list, wxSkinVSlider& slider);
// One step of the up and down buttons and the mouse wheel; nothing when the list fits.
void ScrollListUp(wxSkinListCtrl& list, wxSkinVSlider& slider);
void ScrollListDown(wxSkinListCtrl& list, wxSkinVSlider& slider);

}  // namespace tarvix
