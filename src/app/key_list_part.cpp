#include "app/key_list_part.h"

#include <wx/dcclient.h>
#include <wx/panel.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/main_window_keys.h"

namespace tarvix {

namespace {

// Painted in two columns rather than put in a static text, which the toolkit wraps at a width of its own choosing.
// Returns the size the list needs.
wxSize PaintKeyList(wxWindow& panel) {
  constexpr int kMargin = 16, kGap = 24;
  std::vector<std::pair<wxString, wxString>> rows;
  wxClientDC measure(&panel);
  measure.SetFont(panel.GetFont());
  int key_width = 0, text_width = 0, line_height = 0;
  for (const KeyRow& row : MainWindowKeys()) {
    if (*row.shown == '\0') continue;
    rows.emplace_back(row.shown, wxString::FromUTF8(CommandDescription(row.command)));
    const wxSize key = measure.GetTextExtent(rows.back().first), text = measure.GetTextExtent(rows.back().second);
    key_width = std::max(key_width, key.x);
    text_width = std::max(text_width, text.x);
    line_height = std::max({line_height, key.y, text.y});
  }
  panel.Bind(wxEVT_PAINT, [&panel, rows, key_width, line_height](wxPaintEvent&) {
    wxPaintDC dc(&panel);
    dc.SetFont(panel.GetFont());
    dc.SetTextForeground(wxColour(255, 255, 255));
    int y = kMargin;
    for (const auto& [key, text] : rows) {
      dc.DrawText(key, kMargin, y);
      dc.DrawText(text, kMargin + key_width + kGap, y);
      y += line_height;
    }
  });
  return {2 * kMargin + key_width + kGap + text_width, 2 * kMargin + line_height * static_cast<int>(rows.size())};
}

}  // namespace

void KeyListPart::Toggle() {
  if (!panel_) {
    // Built once from the key table, in the panel colours of the window.
    panel_ = new wxPanel(&frame_, wxID_ANY);
    panel_->SetBackgroundColour(wxColour(39, 39, 39));
    panel_->SetFont(wxFont(9, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    panel_->SetSize(PaintKeyList(*panel_));
    panel_->Hide();
  }
  const wxSize client = frame_.GetClientSize(), size = panel_->GetSize();
  panel_->Move((client.x - size.x) / 2, (client.y - size.y) / 2);
  panel_->Show(!panel_->IsShown());
  if (panel_->IsShown()) panel_->Raise();
}

bool KeyListPart::IsShown() const { return panel_ && panel_->IsShown(); }

bool KeyListPart::Execute(MainCommand command, int) {
  if (command != MainCommand::kShowKeys) return false;
  Toggle();
  return true;
}

}  // namespace tarvix
