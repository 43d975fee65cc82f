#pragma once
// The G-sensor graph of the whole recording as a control of the main window: the three lines, drawn once per
// recording, and the marker at the sample shown, which is all that is redrawn while playback moves; the clip's marks
// as lines over the graph with the span between them bracketed, and the recording's incidents.
#include <wx/bitmap.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/incident_marks.h"
#include "telemetry/telemetry_reader.h"

namespace tarvix {

class GSensorGraphView : public wxWindow {
 public:
  // Where the graph stands in the main window's client area.
  static constexpr int kLeft = 97;
  static constexpr int kTop = 450;

  explicit GSensorGraphView(wxWindow* parent);

  // The samples of the recording shown; a track without G-sensor samples (or none) leaves nothing to draw.
  void SetTrack(std::shared_ptr<const TelemetryTrack> track);
  // While a recording's telemetry is being read: what was read so far, drawn over its share of the width, and the
  // words "Reading telemetry" with the share read. The marker and clicks wait for the whole graph.
  void SetPartialTrack(std::shared_ptr<const TelemetryTrack> so_far, double share_read);
  bool IsPartial() const { return partial_; }
  // Something is drawn in the graph's place (the whole graph or a part being read).
  bool HasGraph() const { return lines_.IsOk(); }
  // A graph of a whole track, not the share read so far while a recording's telemetry is being read.
  bool HasWholeGraph() const { return HasGraph() && !partial_; }
  // The marker at sample `index` (a negative index counts as 0), or just beyond the picture at the end of playback.
  void SetMarker(std::int32_t index, bool media_ended);
  int GetMarkerX() const { return marker_x_; }
  // The clip's marks as shares of the recording (nothing: no such mark); kept across SetTrack.
  void SetClipMarks(std::optional<double> start, std::optional<double> end);
  // The incidents of the recording, as shares of it, under the clip's marks; kept across SetTrack.
  void SetIncidentMarks(std::vector<IncidentMark> marks);
  const IncidentMarks& GetIncidentMarks() const { return incidents_; }
  // What is shown now: the lines with the marker.
  const wxBitmap& GetPicture() const { return picture_; }
  // Told the sample under a click: the graph spans the whole recording, so a click picks a place of it.
  void SetSeekHandler(std::function<void(std::int64_t sample)> seek) { seek_ = std::move(seek); }
  // Whether the window's layout has room for the graph (not while a pane fills the screen); it shows only then,
  // and only with a graph.
  void SetRoomInLayout(bool room);

 private:
  void OnPaint(wxPaintEvent& event);
  // The lines with the clip's marks, under the marker.
  void DrawBase();
  void OnLeftDown(wxMouseEvent& event);

  std::shared_ptr<const TelemetryTrack> track_;
  wxBitmap lines_;
  wxBitmap base_;
  std::optional<double> mark_start_;
  std::optional<double> mark_end_;
  IncidentMarks incidents_;
  wxBitmap picture_;
  int marker_x_ = -1;
  bool partial_ = false;
  std::function<void(std::int64_t)> seek_;
  bool room_in_layout_ = true;
};

}  // namespace tarvix
