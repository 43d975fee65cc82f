// The main window's playback control and telemetry display: the two players' set-up and event callbacks, the
// program events they post, the playback commands, and the handlers that show time, position, speed, G-sensor
// values and the G-sensor graph.
//
// Threads: the callbacks run on the players' event threads. They call only the players' own thread-safe
// operations and hand everything they compute to the GUI thread inside the events they post (wxQueueEvent is
// thread-safe); every control is touched by the handlers below, on the GUI thread, in posting order. Each posted
// event carries the serial of the playback it belongs to, so that what a stopped or replaced playback posted is
// dropped instead of shown over (or, for the end of a recording, skipping) the new one.
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <algorithm>
#include <optional>

#include "app/main_frame.h"
#include "app/main_window_controls.h"
#include "app/program_events.h"
#include "app/tarvix_app.h"
#include "map/map_frame.h"
#include "playback/time_display.h"
#include "playback/vlc_wrapper.h"
#include "skin/skin_button.h"
#include "skin/skin_filled_slider.h"
#include "skin/skin_image.h"
#include "telemetry/gsensor_graph.h"
#include "telemetry/gsensor_graph_bitmap.h"
#include "telemetry/telemetry_texts.h"

namespace {

using tarvix::VLCWrapper;

// Marks an event that carries a value in its payload (events posted by others carry none).
constexpr long kCarriesValue = 1;
// The serial of an event posted outside playback (stop command, map window): always current.
constexpr int kUntagged = 0;

template <typename T>
wxThreadEvent* NewEventWith(wxEventType type, int serial, const T& value) {
  auto* event = new wxThreadEvent(type);
  event->SetInt(serial);
  event->SetExtraLong(kCarriesValue);
  event->SetPayload(value);
  return event;
}

template <typename T>
std::optional<T> ValueOf(const wxThreadEvent& event) {
  if (event.GetExtraLong() != kCarriesValue) return std::nullopt;
  return event.GetPayload<T>();
}

bool PlaysOrIsPaused(int state) { return state == tarvix::kStatePlaying || state == tarvix::kStatePaused; }

void SetShown(wxWindow* window, bool show) {
  if (window) window->Show(show);
}

float RateOfButton(int id) {
  switch (id) {
    case tarvix::kIdRateHalf: return 0.5f;
    case tarvix::kIdRateOneAndHalf: return 1.5f;
    case tarvix::kIdRateTwo: return 2.0f;
    default: return 1.0f;
  }
}

}  // namespace

// --- Player set-up and the callbacks (players' event threads) ---

void wxMainFrame::SetUpPlayers() {
  MainWindowParts& parts = *Parts();
  // The library reports no volume until its sound output exists; it then starts at full volume.
  const int volume = players_[0]->GetVolume();
  saved_volume_ = volume >= 0 ? std::min(volume, 100) : 100;
  parts.sln_volume->SetValue(saved_volume_);
  players_[0]->AttachEvents(&wxMainFrame::OnPlayer0Event, this);
  players_[1]->AttachEvents(&wxMainFrame::OnPlayer1Event, this);
}

void wxMainFrame::OnPlayer0Event(const libvlc_event_t* event, void* data) {
  auto& frame = *static_cast<wxMainFrame*>(data);
  if (event->type == libvlc_MediaPlayerEndReached) {
    frame.PostPlaybackEvent(EVT_PLAY_NEXT);
  } else if (event->type == libvlc_MediaPlayerTimeChanged) {
    // Keep player 1 going along with player 0.
    VLCWrapper& rear = *frame.players_[1];
    const int state = rear.GetState();
    if (state == tarvix::kStatePaused) {
      rear.Play();
    } else if (state != tarvix::kStatePlaying && state != tarvix::kStateEnded) {
      rear.Pause();
    }
    frame.PostTelemetryOfPosition();
  }
}

void wxMainFrame::OnPlayer1Event(const libvlc_event_t* event, void* data) {
  if (event->type != libvlc_MediaPlayerTimeChanged) return;
  auto& frame = *static_cast<wxMainFrame*>(data);
  // Player 1 follows player 0, never the other way round: a time change of player 1 that arrives just after the
  // user paused player 0 must not start player 0 again, or pausing would undo itself.
  VLCWrapper& rear = *frame.players_[1];
  const int state = frame.players_[0]->GetState();
  if (state == tarvix::kStatePaused) {
    if (rear.GetState() == tarvix::kStatePlaying) rear.Pause();
  } else if (state != tarvix::kStatePlaying) {
    rear.Pause();
  }
}

void wxMainFrame::PostTelemetryOfPosition() {
  const int serial = playback_serial_;
  VLCWrapper& front = *players_[0];
  const float position = front.GetPosition();
  const tarvix::TelemetryUpdate update = tarvix::UpdateTelemetry(*front.GetTelemetry(), front.GetFileType(), position);
  if (update.fix) wxQueueEvent(this, NewEventWith(EVT_GPS_POSITION, serial, *update.fix));
  wxQueueEvent(this, NewEventWith(EVT_TIME_DISPLAY, serial, position));
  if (update.gsensor) {
    wxQueueEvent(this, NewEventWith(EVT_GSENSOR_VALUES, serial, *update.gsensor));
    PostPlaybackEvent(EVT_GSENSOR_GRAPH);
  }
}

void wxMainFrame::PostPlaybackEvent(wxEventType type) {
  auto* event = new wxThreadEvent(type);
  event->SetInt(playback_serial_);
  wxQueueEvent(this, event);
}

bool wxMainFrame::IsStale(const wxThreadEvent& event) const {
  return event.GetInt() != kUntagged && event.GetInt() != playback_serial_;
}

// The first sample of a recording just opened, or the start position without telemetry.
void wxMainFrame::PostTelemetryOnOpen() {
  telemetry_.gsensor.index = -1;
  wxQueueEvent(this, NewEventWith(EVT_GPS_POSITION, playback_serial_, tarvix::FixOnOpen(*players_[0]->GetTelemetry())));
  PostPlaybackEvent(EVT_GSENSOR_GRAPH);
}

// --- Layout and the G-sensor graph ---

void wxMainFrame::LayoutLoadingBar() {
  MainWindowParts* parts = Parts();
  if (!parts) return;
  const wxRect play = parts->btn_play->GetRect();
  const int width = parts->btn_re->GetPosition().x - play.x - play.width - 35;
  if (width > 0) {
    const wxRect bar = parts->sln_main_loading->GetRect();
    parts->sln_main_loading->SetSize(bar.x, bar.y, width, bar.height);
  }
  DrawGSensorGraph(telemetry_.marker_index);
}

void wxMainFrame::DrawGSensorGraph(int index) {
  MainWindowParts* parts = Parts();
  if (!parts) return;
  const auto telemetry = players_[0]->GetTelemetry();
  const bool ended = players_[0]->GetState() == tarvix::kStateEnded;
  const std::optional<tarvix::GSensorGraph> graph = tarvix::GSensorGraphGeometry(telemetry->gsensor, index, ended);
  if (!graph) return;
  // The graph takes the place of its background picture; the panes were hidden while the recording opened.
  const wxSize size = GetSize();
  parts->gsensor_bk->Move(size.x, size.y);
  ShowVideoPanes(true);
  if (graph->marker_index) telemetry_.marker_index = *graph->marker_index;
  graph_bitmap_ = tarvix::DrawGSensorGraphBitmap(*graph);
  wxClientDC dc(this);
  dc.DrawBitmap(graph_bitmap_, kGraphLeft, kGraphTop, false);
}

void wxMainFrame::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawFrame(dc);
  if (graph_bitmap_.IsOk()) dc.DrawBitmap(graph_bitmap_, kGraphLeft, kGraphTop, false);
}

void wxMainFrame::OnSkinResize() { LayoutLoadingBar(); }

void wxMainFrame::OnFirstPaint(wxPaintEvent& event) {
  if (!first_paint_done_ && app_) {
    first_paint_done_ = true;
    LayoutLoadingBar();
  }
  event.Skip();
}

void wxMainFrame::OnSizeLayout(wxSizeEvent& event) {
  LayoutLoadingBar();
  event.Skip();
}

// --- Displays (GUI thread) ---

void wxMainFrame::ShowTimeAt(float position) {
  if (players_[0]->GetFileType() != tarvix::FileType::Ts) return;
  MainWindowParts& parts = *Parts();
  const tarvix::TimeDisplay shown = tarvix::TimeDisplayFor(position, players_[0]->GetDuration());
  parts.btxt_play_hour->SetLabel(shown.played);
  parts.btxt_tot_hour->SetLabel(shown.total);
  parts.sln_main_loading->SetValue(shown.loading_bar);
}

void wxMainFrame::ShowPosition() {
  MainWindowParts& parts = *Parts();
  const tarvix::PositionTexts texts = tarvix::PositionDisplayTexts(telemetry_.fix, tarvix::CurrentSpeedUnit());
  const wxString latitude = wxString::FromUTF8(texts.latitude);
  const wxString longitude = wxString::FromUTF8(texts.longitude);
  parts.btxt_gpslat->SetLabel(latitude);
  parts.btxt_gpslon->SetLabel(longitude);
  parts.btxt_gpsspeed->SetLabel(wxString::FromUTF8(texts.speed));
  if (wxMapFrame* map = app_->map_window.frame) map->MoveMarker(latitude, longitude);
}

void wxMainFrame::ShowSample() {
  MainWindowParts& parts = *Parts();
  const tarvix::GSensorTexts texts = tarvix::GSensorDisplayTexts(telemetry_.gsensor);
  parts.btxt_gsensor_x->SetLabel(wxString::FromUTF8(texts.x));
  parts.btxt_gsensor_y->SetLabel(wxString::FromUTF8(texts.y));
  parts.btxt_gsensor_z->SetLabel(wxString::FromUTF8(texts.z));
  DrawGSensorGraph(telemetry_.gsensor.index);
}

void wxMainFrame::OnGpsPosition(wxThreadEvent& event) {
  if (!app_ || IsStale(event)) return;
  // The map window asks for the position again after its layout; it sends no fix.
  if (const auto fix = ValueOf<tarvix::GpsFix>(event)) telemetry_.fix = *fix;
  ShowPosition();
}

void wxMainFrame::OnTimeDisplay(wxThreadEvent& event) {
  if (!app_ || IsStale(event)) return;
  const std::optional<float> position = ValueOf<float>(event);
  ShowTimeAt(position ? *position : players_[0]->GetPosition());
}

void wxMainFrame::OnGsensorValues(wxThreadEvent& event) {
  if (!app_ || IsStale(event)) return;
  if (const auto sample = ValueOf<tarvix::GSensorSample>(event)) telemetry_.gsensor = *sample;
  ShowSample();
}

void wxMainFrame::OnGsensorGraph(wxThreadEvent& event) {
  if (!app_ || IsStale(event)) return;
  DrawGSensorGraph(telemetry_.gsensor.index);
}

void wxMainFrame::OnPlayNextEvent(wxThreadEvent& event) {
  if (!app_ || IsStale(event)) return;
  PlayNext();
}

void wxMainFrame::ToggleSpeedUnit() {
  const bool kmh = tarvix::ToggleSpeedUnit() == tarvix::SpeedUnit::kKmh;
  if (MainWindowParts* parts = Parts()) {
    SetShown(parts->img_gpskm, kmh);
    SetShown(parts->img_gpsmph, !kmh);
  }
}

// --- Commands ---

void wxMainFrame::OnPlayPause(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  for (auto& player : players_) {
    const int state = player->GetState();
    if ((state == tarvix::kStateStopped || state == tarvix::kStateEnded) && !current_name_.empty() &&
        !current_path_.empty()) {
      // A stopped recording starts again from its beginning.
      OpenRecording(current_path_, current_name_);
    } else if (state == tarvix::kStatePaused) {
      player->Play();
    } else if (state == tarvix::kStatePlaying) {
      player->Pause();
    }
  }
}

void wxMainFrame::OnStop(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  StopPlayers();
  ShowVideoPanes(false);
  Refresh();
  wxQueueEvent(this, new wxThreadEvent(EVT_TIME_DISPLAY));
}

void wxMainFrame::OnNext(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  if (!current_name_.empty()) PlayNext();
}

void wxMainFrame::OnPrevious(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  if (!current_name_.empty()) PlayPrevious();
}

void wxMainFrame::OnRate(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  const float rate = RateOfButton(event.GetId());
  for (auto& player : players_) {
    if (PlaysOrIsPaused(player->GetState())) player->SetRate(rate);
  }
}

void wxMainFrame::OnSeek(wxCommandEvent& event) {
  event.Skip();
  if (!app_) return;
  SetFocus();
  if (players_[0]->GetFileType() != tarvix::FileType::Ts) return;
  const float position = static_cast<float>(Parts()->sln_main_loading->GetValue() / 100.0);
  players_[0]->SetPosition(position);
  players_[1]->SetPosition(position);
}

void wxMainFrame::OnVolume(wxCommandEvent& event) {
  event.Skip();
  if (!app_) return;
  SetFocus();
  MainWindowParts& parts = *Parts();
  const int volume = parts.sln_volume->GetValue();
  SetShown(parts.btn_volume, true);
  SetShown(parts.btn_volume_mute, false);
  players_[0]->SetVolume(volume);
  saved_volume_ = volume;
}

void wxMainFrame::OnMute(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  MainWindowParts& parts = *Parts();
  SetShown(parts.btn_volume, false);
  SetShown(parts.btn_volume_mute, true);
  parts.sln_volume->SetValue(0);
  players_[0]->SetVolume(0);
}

void wxMainFrame::OnEndMute(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  MainWindowParts& parts = *Parts();
  SetShown(parts.btn_volume, true);
  SetShown(parts.btn_volume_mute, false);
  parts.sln_volume->SetValue(saved_volume_);
  players_[0]->SetVolume(saved_volume_);
}

void wxMainFrame::OnSpeedUnit(wxCommandEvent& event) {
  if (!app_) return event.Skip();
  ToggleSpeedUnit();
}
