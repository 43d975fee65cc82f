/*
 * Paints the strip of the drive being played and turns clicks on it into seeks. Each Render of the
 * main window's state hands the drive and the current moment to the strip, which stores them and
 * asks for a repaint only when something visible changes. Painting then works from the stored
 * values alone. A click takes the way back: its column becomes a moment of the drive, which the
 * seek handler passes to the viewer.
 */
#include "app/drive_timeline_view.h"

#include <wx/dcbuffer.h>

#include "app/main_frame.h"
#include "drive/drive_timeline.h"
#include "playback/viewer.h"
#include "skin/skin_manager.h"

namespace tarvix {
namespace {

const wxColour kStrip(32, 32, 32);
const wxColour kRecording(74, 111, 165);
const wxColour kPlayed(110, 150, 210);
const wxColour kEvent(235, 140, 40);
const wxColour kPlace(255, 255, 255);

}  // namespace

DriveTimeline::DriveTimeline(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(632, 10), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  // The buffered paint DC needs this style. Nothing erases the background beforehand, so OnPaint
  // has to fill the whole strip itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &DriveTimeline::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &DriveTimeline::OnLeftDown, this);
  incidents_.FollowPointer(*this);
}

void DriveTimeline::SetDrive(std::shared_ptr<const Drive> drive) {
  if (drive == drive_) return;
  drive_ = std::move(drive);
  Refresh(false);
}

// Playback reports new moments far more finely than the strip has pixels, so it repaints only when
// the moment falls on another column. The moment is stored even without a repaint, so that the
// next comparison starts from it.
void DriveTimeline::SetPlace(std::int64_t drive_ms) {
  if (drive_ms == place_ms_) return;
  const bool moved = !drive_ || XOf(drive_ms) != XOf(place_ms_);
  place_ms_ = drive_ms;
  if (moved) Refresh(false);
}

void DriveTimeline::SetIncidentMarks(std::vector<IncidentMark> marks) {
  if (incidents_.Set(std::move(marks))) Refresh(false);
}

int DriveTimeline::XOf(std::int64_t drive_ms) const {
  return drive_ ? TimelineXOf(drive_ms, drive_->DurationMs(), GetClientSize().x) : 0;
}

void DriveTimeline::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kStrip));
  dc.DrawRectangle(0, 0, size.x, size.y);
  if (!drive_) return;
  const int place = XOf(place_ms_);
  // The recordings fill the middle of the strip, the part already played lighter; event recordings run along its
  // top and bottom edges, so that both stay seen where they meet.
  for (const TimelineSegment& segment : TimelineSegments(*drive_, size.x)) {
    if (segment.event) {
      dc.SetBrush(wxBrush(kEvent));
      // An event too short for the scale keeps two pixels: one from column 100 to 100 is drawn 2
      // wide.
      const int width = std::max(2, segment.right - segment.left);
      dc.DrawRectangle(segment.left, 0, width, 2);
      dc.DrawRectangle(segment.left, size.y - 2, width, 2);
      continue;
    }
    // Clamping handles all three cases at once. For a segment from 100 to 200, a place at 150
    // splits it there, a place at 50 leaves no played part, and a place at 250 leaves no unplayed
    // part.
    const int played_to = std::clamp(place, segment.left, segment.right);
    dc.SetBrush(wxBrush(kPlayed));
    dc.DrawRectangle(segment.left, 2, played_to - segment.left, size.y - 4);
    dc.SetBrush(wxBrush(kRecording));
    dc.DrawRectangle(played_to, 2, segment.right - played_to, size.y - 4);
  }
  incidents_.Draw(dc, wxRect(0, 0, size.x, size.y));
  dc.SetBrush(wxBrush(kPlace));
  dc.DrawRectangle(std::max(0, place - 1), 0, 2, size.y);
}

void DriveTimeline::OnLeftDown(wxMouseEvent& event) {
  if (!drive_ || !seek_) return;
  seek_(DriveMsAtTimelineX(event.GetX(), GetClientSize().x, drive_->DurationMs()));
}

// The frame owns the strip as its child window. The handler keeps a reference to the viewer, so
// the viewer must live as long as clicks can arrive.
DriveTimelineView::DriveTimelineView(MainWindowParts& parts, Viewer& viewer)
    : timeline_(new DriveTimeline(parts.frame)) {
  wxSkinManager::Get()->RegisterWindow("img_drive_timeline", timeline_);
  timeline_->Hide();
  timeline_->SetSeekHandler([&viewer](std::int64_t drive_ms) { viewer.SeekInDrive(drive_ms); });
}

bool DriveTimelineView::Execute(MainCommand, int) { return false; }

void DriveTimelineView::Render(const ViewerState& state, const ViewerState&) {
  // The drive goes in before the moment, because SetPlace works out columns from the duration of
  // the drive it holds.
  timeline_->SetDrive(state.drive);
  if (state.drive) timeline_->SetPlace(state.drive_time_ms);
  drive_playing_ = state.drive != nullptr;
  ShowIfPlaying();
}

void DriveTimelineView::SetRoomInLayout(bool room) {
  room_ = room;
  ShowIfPlaying();
}

void DriveTimelineView::ShowIfPlaying() {
  const bool show = drive_playing_ && room_;
  if (timeline_->IsShown() != show) timeline_->Show(show);
}

}  // namespace tarvix
