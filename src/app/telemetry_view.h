#pragma once
// The telemetry display of the main window: latitude, longitude and speed with its unit, the three G-sensor values
// and the G-sensor graph of the whole recording; the map window's marker follows the position shown.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <optional>

#include "app/app_context.h"
#include "app/main_window_part.h"
#include "app/main_window_parts.h"
#include "telemetry/telemetry_texts.h"

class wxWindow;

namespace tarvix {

class GSensorGraphView;

class TelemetryView : public MainWindowPart {
 public:
  using MarkerMover = std::function<void(const wxString& latitude, const wxString& longitude)>;

  // The graph becomes a child of `frame`; `move_marker` moves the map window's marker to the texts shown.
  TelemetryView(MainWindowParts& parts, AppContext& context, wxWindow& frame, MarkerMover move_marker);

  bool Execute(MainCommand command, int value) override;
  void Render(const ViewerState& state, const ViewerState& previous) override;
  // The position texts of the state again in the current unit, and the marker to them (the map page was laid out).
  void ShowPosition(const ViewerState& state);

  GSensorGraphView& Graph() { return *graph_; }
  // While lent, another part shows what it likes in the graph (a whole drive); given back, the graph shows the
  // recording again at the next render.
  void LendGraph(bool lent);
  bool IsGraphLent() const { return graph_lent_; }

 private:
  void ShowGSensorTexts(const ViewerState& state);
  void ShowGraph(const ViewerState& state, const ViewerState& previous);
  void PlaceGraphBackground();

  MainWindowParts& parts_;
  AppContext& context_;
  // The unit the speed text was last written in: a change shows at once, also while nothing plays.
  std::optional<SpeedUnit> shown_unit_;
  MarkerMover move_marker_;
  GSensorGraphView* graph_;
  bool graph_lent_ = false;
  bool graph_given_back_ = false;
  wxPoint background_place_ = wxDefaultPosition;  // where the skin put the graph's background picture
};

}  // namespace tarvix
