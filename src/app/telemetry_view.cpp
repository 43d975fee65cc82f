#include "app/telemetry_view.h"

#include <utility>

#include <wx/stattext.h>

#include "app/gsensor_graph_view.h"
#include "playback/player.h"
#include "skin/skin_image.h"
#include "telemetry/telemetry_texts.h"

namespace tarvix {
namespace {

void SetLabelIfChanged(wxStaticText& text, const wxString& label) {
  if (text.GetLabel() != label) text.SetLabel(label);
}

bool SameFix(const GpsFix& a, const GpsFix& b) {
  return a.latitude_nmea == b.latitude_nmea && a.longitude_nmea == b.longitude_nmea && a.speed_knots == b.speed_knots;
}

}  // namespace

TelemetryView::TelemetryView(MainWindowParts& parts, AppContext& context, wxWindow& frame, MarkerMover move_marker)
    : parts_(parts), context_(context), move_marker_(std::move(move_marker)), graph_(new GSensorGraphView(&frame)) {}

bool TelemetryView::Execute(MainCommand command, int) {
  if (command != MainCommand::kSpeedUnit) return false;
  // The speed text and the unit pictures change at once, also while paused (the window shows the state next).
  context_.speed_unit = OtherSpeedUnit(context_.speed_unit);
  return true;
}

void TelemetryView::ShowPosition(const ViewerState& state) {
  if (!state.has_fix) {
    // Before any recording the texts the window starts with; for a recording without a position (no GPS, not yet
    // read, or not playable) dashes, and no vehicle on the map.
    const bool recording = !state.current_name.empty();
    SetLabelIfChanged(*parts_.btxt_gpslat, recording ? "-" : "0");
    SetLabelIfChanged(*parts_.btxt_gpslon, recording ? "-" : "0");
    SetLabelIfChanged(*parts_.btxt_gpsspeed, recording ? "  -" : "");
    if (recording && move_marker_) move_marker_("0", "0");
    return;
  }
  shown_unit_ = context_.speed_unit;
  const PositionTexts texts = PositionDisplayTexts(state.fix, context_.speed_unit);
  const wxString latitude = wxString::FromUTF8(texts.latitude);
  const wxString longitude = wxString::FromUTF8(texts.longitude);
  SetLabelIfChanged(*parts_.btxt_gpslat, latitude);
  SetLabelIfChanged(*parts_.btxt_gpslon, longitude);
  SetLabelIfChanged(*parts_.btxt_gpsspeed, wxString::FromUTF8(texts.speed));
  if (move_marker_) move_marker_(latitude, longitude);
}

void TelemetryView::ShowGSensorTexts(const ViewerState& state) {
  if (state.gsensor_shown == GSensorShown::kInitial) return;
  const GSensorTexts texts =
      state.gsensor_shown == GSensorShown::kSample ? GSensorDisplayTexts(state.gsensor) : GSensorResetTexts();
  SetLabelIfChanged(*parts_.btxt_gsensor_x, wxString::FromUTF8(texts.x));
  SetLabelIfChanged(*parts_.btxt_gsensor_y, wxString::FromUTF8(texts.y));
  SetLabelIfChanged(*parts_.btxt_gsensor_z, wxString::FromUTF8(texts.z));
}

void TelemetryView::LendGraph(bool lent) {
  if (graph_lent_ && !lent) graph_given_back_ = true;
  graph_lent_ = lent;
}

void TelemetryView::ShowGraph(const ViewerState& state, const ViewerState& previous) {
  if (graph_lent_) return;
  const bool reading = state.telemetry_status == TelemetryStatus::kLoading && state.panes_shown;
  if (std::exchange(graph_given_back_, false) || state.telemetry != previous.telemetry || state.telemetry_status != previous.telemetry_status ||
      state.telemetry_share_read != previous.telemetry_share_read || state.panes_shown != previous.panes_shown) {
    if (reading) graph_->SetPartialTrack(state.telemetry, state.telemetry_share_read);
    else graph_->SetTrack(state.telemetry_status == TelemetryStatus::kLoaded ? state.telemetry : nullptr);
    PlaceGraphBackground();
  }
  graph_->SetMarker(state.marker_index, state.front_state == kStateEnded);
}

void TelemetryView::PlaceGraphBackground() {
  // The graph takes the place of its background picture, which comes back when there is no graph. Its place is
  // read when the graph first moves it away: the first telemetry change comes while the window is being built,
  // before the skin has laid the picture out, and a place read then would put it over the toolbar.
  if (graph_->HasGraph()) {
    if (background_place_ == wxDefaultPosition) background_place_ = parts_.gsensor_bk->GetPosition();
    const wxSize window = graph_->GetParent()->GetSize();
    parts_.gsensor_bk->Move(wxPoint(window.x, window.y));
  } else if (background_place_ != wxDefaultPosition) {
    parts_.gsensor_bk->Move(background_place_);
  }
}

void TelemetryView::Render(const ViewerState& state, const ViewerState& previous) {
  if (state.gsensor_shown != previous.gsensor_shown || state.gsensor.counts != previous.gsensor.counts)
    ShowGSensorTexts(state);
  if (state.has_fix != previous.has_fix || !SameFix(state.fix, previous.fix) ||
      (state.has_fix && shown_unit_ != context_.speed_unit) ||
      state.current_name.empty() != previous.current_name.empty())
    ShowPosition(state);
  ShowGraph(state, previous);
}

}  // namespace tarvix
