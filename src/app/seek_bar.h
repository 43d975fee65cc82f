#pragma once
// The main window's loading bar: the playback position's slider, which also shows the clip's marks as ticks with
// the marked span underlined between them, and the recording's incidents.
#include <optional>
#include <utility>
#include <vector>

#include "app/incident_marks.h"
#include "skin/skin_filled_slider.h"

namespace tarvix {

// The colour of the clip's marks on the seek bar and on the G-sensor graph.
extern const wxColour kClipMarkColour;

// Where a mark at `share` (0 to 1) of the recording stands on something `width` pixels wide.
int MarkX(double share, int width);

class SeekBar : public wxSkinFilledSlider {
 public:
  SeekBar(wxWindow* parent, wxWindowID id, int maximum, const wxPoint& pos, const wxSize& size, long style,
          const wxString& name);

  // The marks as shares of the recording (nothing: no such mark); redrawn when they changed.
  void SetMarks(std::optional<double> start, std::optional<double> end);
  const std::optional<double>& GetMarkStart() const { return start_; }
  const std::optional<double>& GetMarkEnd() const { return end_; }

  // The incidents of the recording as shares of it, under the clip's marks; redrawn when they changed.
  void SetIncidentMarks(std::vector<IncidentMark> marks);
  const IncidentMarks& GetIncidentMarks() const { return incidents_; }

  // The marks, then the fill and the thumb over them.
  void DrawCustom(wxDC& dc) override;

 private:
  std::optional<double> start_;
  std::optional<double> end_;
  IncidentMarks incidents_;
};

}  // namespace tarvix
