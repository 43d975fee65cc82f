#pragma once
// The viewer without its windows: two players showing the front and rear cameras of the current recording in
// step, the list of recordings with the current one, its telemetry (read once, in the background) and the sample
// for the playback position, the rate, the volume and muting.
//
// Threads: every command, Sync and the destructor run on one thread (the GUI thread). The players' events arrive
// on the players' own threads and the telemetry on the loader's; each change calls the change notification, on
// whichever thread made it. The notification must not block or call the viewer; its owner answers it by calling
// Sync on the GUI thread, which also carries out what the players asked for (the next recording at the end of
// one) and returns the state to show. No lock is held while a player or the notification is called.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "library/list_fill_worker.h"
#include "library/recording_list.h"
#include "playback/paired_player.h"
#include "playback/player.h"
#include "playback/telemetry_loader.h"
#include "playback/viewer_state.h"

namespace tarvix {

class Viewer {
 public:
  using ChangeNotification = std::function<void()>;

  // How long a telemetry read waits at most for the players' first pictures.
  static constexpr std::chrono::milliseconds kPictureWait{500};

  // `front` plays channel 0 (with sound), `rear` channel 1. `read_telemetry` reads a recording's samples on the
  // loader's thread, once both players showed their first picture or `picture_wait` after the open.
  Viewer(std::unique_ptr<Player> front, std::unique_ptr<Player> rear,
         TelemetryLoader::ReadFunction read_telemetry = &TelemetryLoader::ReadRecording,
         std::chrono::milliseconds picture_wait = kPictureWait);
  // Stops listening to the players, cancels a telemetry read, then stops and destroys the players.
  ~Viewer();
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Set before the first command; called after every change.
  void SetChangeNotification(ChangeNotification notify);

  // Called with 0 or 1 when the players shown change: the first ones given, or the second ones.
  using ShowPlayers = std::function<void(int index)>;
  // A second player for each channel, each drawing into a window of its own that is not shown. With them the
  // recording that follows the current one (the drive's next recording, else the list's next) is prepared while
  // this one plays: opened and held at its first picture, with the rate, sound and picture settings of the
  // current one. At the current one's end the prepared ones play on at once and `show` (called on a player's
  // thread, so that the pictures go on without waiting for the GUI thread) shows their windows. Before the first
  // command.
  void SetSecondPlayers(std::unique_ptr<Player> front, std::unique_ptr<Player> rear, ShowPlayers show);

  Player& Front() { return *front_; }
  Player& Rear() { return *rear_; }
  Player& Channel(int channel) { return channel == 0 ? *front_ : *rear_; }

  // --- The list of recordings ---
  RecordingList& Recordings() { return recordings_; }
  const RecordingList& Recordings() const { return recordings_; }
  // The list buttons: each fills the list and opens its first recording. The All and Normal lists are read on a
  // thread of their own: the list and the recording change at the Sync after the card was read (the rows shown
  // until then stay), unless another list was asked for meanwhile.
  void ShowAll();
  void ShowNormal();
  void ShowEvent();
  void ShowParking();
  // A folder chosen by the user: listed, its first recording opened.
  void ShowFolder(const std::string& folder);
  // A file chosen by the user: listed alone, opened when the user picks it.
  void ShowFile(const std::string& path);
  // A click on a list row, and a double click.
  void SelectRow(const std::string& name);
  void OpenPickedRow(const std::string& name);
  // Playback stops and the list is emptied (the card it showed went away).
  void ClearList();

  // --- The current recording ---
  // Makes a recording current and starts it in both players; its telemetry follows when it has been read.
  // Outside a folder list the path is found again from the name on the card.
  void OpenRecording(const std::string& path, const std::string& name);
  // The neighbouring recording of the list, wrapping around at both ends. A recording that cannot be played (its
  // player reports an error, or it ends without playing) is stepped over the same way, with a note in the state,
  // until a whole turn of the list played nothing.
  void PlayNext();
  void PlayPrevious();

  // --- A drive ---
  // Plays a drive's recordings one after another from `from_drive_ms` (a moment of the drive: the camera's clock
  // minus its start). A moment in a gap between recordings starts the next one; one at or after the end, the last
  // recording's last seconds. Every command below then works across the drive's recordings; opening a recording
  // or a list leaves the drive. At the end of the drive's last recording playback ends there.
  void PlayDrive(std::shared_ptr<const Drive> drive, std::int64_t from_drive_ms);
  // To a moment of the drive being played, in whichever recording holds it (a gap: the next one's start).
  // Nothing while no drive plays.
  void SeekInDrive(std::int64_t drive_ms);

  // --- Playback ---
  // Pauses a playing player, resumes a paused one; a stopped recording starts again from its beginning.
  void PlayPause();
  void Stop();
  // 0.5, 1, 1.5 or 2 for both players that play or are paused.
  void SetRate(float rate);
  // The next faster (direction > 0) or slower of those four rates; nothing beyond the ends.
  void ChangeRate(int direction);
  // Both players to `position` (0 to 1) of a transport stream.
  void Seek(float position);
  // Both players `delta_ms` further (back when negative), within the recording; paused, forward no further than
  // two seconds before its end, where the last picture a seek can land on is. While a drive plays, a place
  // beyond the recording goes on into the neighbouring one.
  void SeekBy(std::int64_t delta_ms);
  // Both players to the start of the recording.
  void SeekToStart();
  // Both players to the place of telemetry sample `index`.
  void SeekToSample(int index);
  // One picture forward (direction > 0) or back in both players, which stay paused. The first step after playing
  // (or after a seek while playing) first puts both players at the front one's time, where the media library
  // shows both the same picture; forward steps then take the library's next picture in both. The library cannot
  // step back, and a seek only reaches a key frame: a step back seeks both to where stepping began and steps
  // forward again to the picture before; before that first picture, each step back goes about a second earlier,
  // to whichever key frame the library reaches there.
  void StepFrame(int direction);
  // Shows the rear camera mirrored left to right (or not); playback goes on at the same place.
  void SetRearMirrored(bool mirrored);
  // Waits until both players show the picture of where playback stands: each player made anew by the mirror has
  // shown its first picture, the rear one taken to the paused place, and no frame step is left. False when `limit`
  // passed first; the players made anew are then no longer waited for.
  bool WaitForPicturesOfPlace(std::chrono::milliseconds limit);
  // Sound of the front channel.
  void SetVolume(int volume);
  void Mute();
  void EndMute();

  // Carries out what the players asked for and returns what to show. GUI thread.
  ViewerState Sync();
  // The state as it is, without acting on the players' requests.
  ViewerState State() const;
  // The same with the first player's state, length and time read now, for a command that acts on the moment shown.
  // GUI thread.
  ViewerState Now() const;

 private:
  void AttachPlayerHandlers();
  // The All and Normal lists, filled by the list filler; nothing there without a card.
  void FillCardList(ListMode mode);
  void TakeFinishedCardList();
  void OnTelemetryProgress(std::uint64_t request, std::shared_ptr<const TelemetryTrack> so_far, double share_read);
  void OnFrontEvent(PlayerEvent event);
  void OnRearEvent(PlayerEvent event);
  // Where frame steps and seeks while paused put both players, and what the display shows for it.
  std::int64_t FrameDurationMs() const;
  std::int64_t PlacedTimeMs() const;
  void SeekToTime(std::int64_t time_ms);
  void PlaceAt(std::int64_t time_ms);
  // A picture as the players reach it paused: a seek to a key frame's time, then steps.
  struct Place {
    std::int64_t anchor_ms = 0;
    int frames = 0;
    bool on_key_frame = false;  // the anchor is a key frame read from the file
    bool first_key_frame = false;  // the recording's first
  };
  Place PlaceOfTime(std::int64_t time_ms) const;
  void TakePlace(const Place& place);
  void ReplayPlace(Player& player);
  void ShowPlace();
  void ShowSampleAtLocked(float position);
  void LeavePlace();
  void PlaceRearAfterReopen();
  void ApplyVolume();
  void ApplyVolumeOnceStreamExists();
  void OnTelemetryRead(std::uint64_t request, std::shared_ptr<const TelemetryTrack> track);
  void OnPictureShown(unsigned channel_bit);
  void FollowFront();
  void ShowSampleOfFront();
  void Notify();
  // Both players stop; what they or the loader reported before belongs to the past.
  void StopPlayers();
  void StartNewPlayback();
  void OpenFirst(const Recording& first);
  // OpenRecording, keeping what is known about the recordings stepped over before it.
  void OpenRecordingNow(const std::string& path, const std::string& name);
  // Opens the neighbour of the current recording in the list: forward (direction > 0) or back.
  void Step(int direction);
  void ForgetSkipped();
  // Notes the current recording as stepped over, or as the one playback gave up on.
  void NoteUnplayable(bool gave_up);
  void OpenRecordingAgain();
  // Opens the recording at exactly this path, starting at `start_ms`.
  void OpenPath(const std::string& path, const std::string& name, std::int64_t start_ms);
  // Opens recording `part` of the drive being played at `time_ms` in it.
  void OpenDrivePart(std::size_t part, std::int64_t time_ms);
  // The drive's end or its next recording, at the end of one of its recordings.
  void AdvanceInDrive();
  void LeaveDrive();
  // The recording that follows the current one: its path and name, and its part while a drive plays.
  struct Following {
    std::string path;
    std::string name;
    std::size_t drive_part = 0;
  };
  std::optional<Following> FollowingRecording() const;
  // Opens the following recording in the second players and holds it at its first picture.
  void PrepareFollowing();
  void CancelPreparation();
  void PlaceAfterOpen();
  void ApplyVolumeToPrepared();
  void OnPreparingEvent(unsigned channel_bit, PlayerEvent event);
  // At the current recording's end, on the front player's thread: the prepared players play and show.
  bool SwitchToPrepared();
  // The switch's bookkeeping on the GUI thread: roles, the state of the new current recording, its telemetry.
  void FinishSwitch();
  // SeekBy's place beyond the current recording of a drive: true when it went into the neighbouring one.
  bool SeekByIntoNeighbour(std::int64_t time_ms, std::int64_t length_ms, bool paused);
  // The place in the drive of a time in the current recording; the caller holds the lock.
  void ShowDriveTimeLocked(std::int64_t time_ms);

  void AdvanceAtEnd();
  bool IsTransportStream() const;
  bool CanSeek() const;

  std::unique_ptr<PairedPlayer> front_;
  std::unique_ptr<PairedPlayer> rear_;
  ShowPlayers show_players_;
  RecordingList recordings_;  // GUI thread only
  std::shared_ptr<const TelemetryTrack> players_telemetry_;  // what the players were given; GUI thread only
  ChangeNotification notify_;

  mutable std::mutex mutex_;  // guards state_ and the members below it; never held while calling out
  ViewerState state_;
  std::uint64_t telemetry_request_ = 0;  // the open whose telemetry is awaited
  bool advance_requested_ = false;       // the front player reached the end of the current playback
  bool played_ = false;                  // the current recording showed time passing
  int unplayed_in_a_row_ = 0;            // recordings that ended without playing, one after another
  bool stepped_back_ = false;             // the current recording was reached by a step back; GUI thread only
  // While state_.placed: both players were sought to place_anchor_ms_ (paused), where the library shows a key
  // frame, and stepped place_frames_ pictures on from there.
  std::int64_t place_anchor_ms_ = 0;
  int place_frames_ = 0;
  bool place_from_start_ = false;  // the anchor is the recording's first key frame, reached by a seek to the start
  bool rear_place_pending_ = false;  // the rear player was opened anew and goes to the place once it runs
  bool volume_pending_ = false;       // the front player's sound stream has yet to be given the volume shown
  unsigned pictures_awaited_ = 0;     // channel bits (front 1, rear 2) whose first picture holds back the read
  // The preparation of the following recording in the second players.
  bool prepare_requested_ = false;    // the current recording nears its end: the following one is to be prepared
  std::uint64_t prepared_playback_ = 0;  // the playback for which that was asked
  Following prepared_;                // what the second players opened
  unsigned prepared_opened_ = 0;      // channel bits of the second players that opened it
  unsigned prepared_pictured_ = 0;    // of those, the ones that showed their first picture
  unsigned prepared_awaited_ = 0;     // of those, the ones yet to be held there
  bool prepared_failed_ = false;      // it cannot be played
  bool switched_ = false;             // the prepared players took over; FinishSwitch follows at Sync
  // A paused seek opened another recording of the drive: it is shown paused at this time once it has pictures.
  bool place_after_open_ = false;
  std::int64_t place_after_open_ms_ = 0;
  // What players made anew by the mirror have yet to do before snapshots: show a first picture (channel bits), and
  // the rear one reach the paused place (kRearPlaceBit).
  unsigned remade_awaited_ = 0;

  std::unique_ptr<TelemetryLoader> loader_;  // last: its thread reports into the members above
  std::unique_ptr<ListFillWorker> list_filler_;  // likewise
};

}  // namespace tarvix
