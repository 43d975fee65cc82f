#include "app/playback_bar.h"

#include <wx/stattext.h>

#include <cmath>
#include <cstdint>

#include "app/file_list_view.h"
#include "library/recording_time.h"
#include "playback/time_display.h"
#include "playback/viewer.h"
#include "skin/skin_filled_slider.h"

namespace tarvix {
namespace {

// The seek keys' steps, without and with Shift.
constexpr std::int64_t kShortSeekMs = 5000;
constexpr std::int64_t kLongSeekMs = 30000;

// kRateOne has no case of its own and takes the default, 1.0.
float RateOf(MainCommand command) {
  switch (command) {
    case MainCommand::kRateHalf: return 0.5f;
    case MainCommand::kRateOneAndHalf: return 1.5f;
    case MainCommand::kRateTwo: return 2.0f;
    default: return 1.0f;
  }
}

// Leaves an unchanged text alone, which spares the control a needless repaint when the state is
// rendered often.
void SetLabelIfChanged(wxStaticText& text, const wxString& label) {
  if (text.GetLabel() != label) text.SetLabel(label);
}

}  // namespace

PlaybackBar::PlaybackBar(MainWindowParts& parts, Viewer& viewer, wxWindow& frame)
    : parts_(parts), viewer_(viewer), frame_(frame) {}

// The result says whether the command belongs to this part, not whether it had an effect: next and
// previous return true even with no current recording.
bool PlaybackBar::Execute(MainCommand command, int value) {
  switch (command) {
    case MainCommand::kPlayPause: viewer_.PlayPause(); return true;
    case MainCommand::kStop: viewer_.Stop(); return true;
    case MainCommand::kNext:
      if (!viewer_.State().current_name.empty()) viewer_.PlayNext();
      return true;
    case MainCommand::kPrevious:
      if (!viewer_.State().current_name.empty()) viewer_.PlayPrevious();
      return true;
    case MainCommand::kRateHalf:
    case MainCommand::kRateOne:
    case MainCommand::kRateOneAndHalf:
    case MainCommand::kRateTwo: viewer_.SetRate(RateOf(command)); return true;
    case MainCommand::kSeekBack: viewer_.SeekBy(-kShortSeekMs); return true;
    case MainCommand::kSeekForward: viewer_.SeekBy(kShortSeekMs); return true;
    case MainCommand::kSeekBackLong: viewer_.SeekBy(-kLongSeekMs); return true;
    case MainCommand::kSeekForwardLong: viewer_.SeekBy(kLongSeekMs); return true;
    case MainCommand::kFrameBack: viewer_.StepFrame(-1); return true;
    case MainCommand::kFrameForward: viewer_.StepFrame(+1); return true;
    case MainCommand::kToStart: viewer_.SeekToStart(); return true;
    case MainCommand::kFaster: viewer_.ChangeRate(+1); return true;
    case MainCommand::kSlower: viewer_.ChangeRate(-1); return true;
    case MainCommand::kMute: viewer_.Mute(); return true;
    case MainCommand::kEndMute: viewer_.EndMute(); return true;
    case MainCommand::kSeek:
      frame_.SetFocus();
      // The loading bar runs from 0 to 100, as set in Render, and the viewer is given a share: 25
      // becomes 0.25.
      viewer_.Seek(static_cast<float>(value / 100.0));
      return true;
    case MainCommand::kVolume:
      frame_.SetFocus();
      viewer_.SetVolume(value);
      return true;
    default: return false;
  }
}

void PlaybackBar::ShowTime(const ViewerState& state) {
  TimeDisplay shown = TimeDisplayFor(state.position, state.duration_ms);
  // While a drive plays, the time texts tell the place in the whole drive (the loading bar stays the recording's).
  if (state.drive && state.drive_duration_ms > 0) {
    const TimeDisplay drive = TimeDisplayFor(
        static_cast<double>(state.drive_time_ms) / static_cast<double>(state.drive_duration_ms),
        static_cast<int>(state.drive_duration_ms));
    shown.played = drive.played;
    shown.total = drive.total;
  }
  SetLabelIfChanged(*parts_.btxt_play_hour, shown.played);
  SetLabelIfChanged(*parts_.btxt_tot_hour, shown.total);
  // The camera's clock at the picture shown: the recording's start, read from its name, plus the time played. The
  // position is a share of the player's own length (the time texts' length may differ a little).
  SetLabelIfChanged(*parts_.btxt_real_time, wxString::FromUTF8(MomentText(state.current_name, ElapsedMs(state))));
  if (parts_.sln_main_loading->GetValue() != shown.loading_bar) parts_.sln_main_loading->SetValue(shown.loading_bar);
}

void PlaybackBar::Render(const ViewerState& state, const ViewerState& previous) {
  // The count of opens is compared rather than the name, so opening the same recording again also
  // resets the bar.
  if (state.opens != previous.opens) {
    // A recording was opened: its name and kind, and the loading bar from its start.
    parts_.sln_main_loading->SetMax(100);
    parts_.sln_main_loading->SetValue(0);
    const std::string name = state.current_name;
    SetLabelIfChanged(*parts_.txt_filename, FromFileName(name));
    SetLabelIfChanged(*parts_.txt_filetype, wxString::FromUTF8(KindText(KindLetter(name))));
    // Clears the last recording's clock. For a transport stream ShowTime fills it again in this
    // same call, so this block has to come first; for other types it stays empty.
    SetLabelIfChanged(*parts_.btxt_real_time, wxString());
  }
  // Only a transport stream shows its time.
  if (state.file_type == FileType::Ts) ShowTime(state);
  // The slider's own value is checked too, so one the user has just moved to this volume is not
  // set again.
  if (state.volume != previous.volume && parts_.sln_volume->GetValue() != state.volume)
    parts_.sln_volume->SetValue(state.volume);
}

}  // namespace tarvix
