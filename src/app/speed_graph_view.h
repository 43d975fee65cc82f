#pragma once
// The speed graph under the G-sensor graph: the speed over what the graphs span (the recording, or the whole
// drive), in the unit shown, with the G-sensor graph's marker at the same place and a click seeking there; the
// incidents as markers over it.
#include <wx/bitmap.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/incident_marks.h"
#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {

class SpeedGraphView : public wxWindow {
 public:
  // Placed and sized by the skin (img_speed_graph).
  explicit SpeedGraphView(wxWindow* parent);

  // One GPS record per slot, evenly spread over what the graph spans (null or without a speed: an empty graph).
  void SetTrack(std::shared_ptr<const TelemetryTrack> track, SpeedUnit unit);
  const std::shared_ptr<const TelemetryTrack>& GetTrack() const { return track_; }
  bool HasLine() const { return has_line_; }
  // The marker at slot `index`, where the G-sensor graph puts it for a track of as many samples; just beyond the
  // line at the end of playback.
  void SetMarker(std::int64_t index, bool ended);
  int GetMarkerX() const { return marker_x_; }
  // Told the slot under a click.
  void SetSeekHandler(std::function<void(std::int64_t slot)> seek) { seek_ = std::move(seek); }
  // The incidents over what the graph spans, as shares of it.
  void SetIncidentMarks(std::vector<IncidentMark> marks);
  const IncidentMarks& GetIncidentMarks() const { return incidents_; }
  // What is shown now.
  const wxBitmap& GetPicture() const { return picture_; }

 private:
  void DrawBase();
  void DrawPicture();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  std::shared_ptr<const TelemetryTrack> track_;
  SpeedUnit unit_ = SpeedUnit::kKmh;
  bool has_line_ = false;
  wxBitmap base_;
  wxBitmap picture_;
  int marker_x_ = -1;
  IncidentMarks incidents_;
  std::function<void(std::int64_t)> seek_;
};

}  // namespace tarvix
