#include "playback/viewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "playback/key_frames.h"

namespace tarvix {
namespace {

bool PlaysOrIsPaused(int state) { return state == kStatePlaying || state == kStatePaused; }

// The rates of the rate buttons, slowest first.
constexpr float kRates[] = {0.5f, 1.0f, 1.5f, 2.0f};

// How far a step back before the first picture of a stepping run seeks back: about one key frame interval of a
// camera's recording.
constexpr std::int64_t kEarlierKeyFrameMs = 1000;

// A seek lands on the first key frame from the time asked for; past a recording's last key frame a paused player
// shows nothing new, and the panes would keep an old picture beside the end's time. Paused, a seek forward stops
// this far before the length the library reports (which can run past the last picture by more than half a second).
constexpr std::int64_t kPausedSeekEndMarginMs = 2000;

// The channels whose first picture a telemetry read waits for.
constexpr unsigned kFrontBit = 1;
constexpr unsigned kRearBit = 2;
// How long before the current recording's end the following one is prepared.
constexpr std::int64_t kPrepareLeadMs = 4000;
// Besides those, in what a snapshot waits for: the rear player made anew has reached the paused place.
constexpr unsigned kRearPlaceBit = 4;

std::shared_ptr<const TelemetryTrack> EmptyTrack() {
  static const auto empty = std::make_shared<const TelemetryTrack>();
  return empty;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Viewer::Viewer(std::unique_ptr<Player> front, std::unique_ptr<Player> rear,
               TelemetryLoader::ReadFunction read_telemetry, std::chrono::milliseconds picture_wait)
    : front_(std::make_unique<PairedPlayer>(std::move(front))), rear_(std::make_unique<PairedPlayer>(std::move(rear))) {
  state_.telemetry = EmptyTrack();
  // Before anything played the library has no volume to tell: without a stream it reports -1, or 0 through a
  // PulseAudio server, whose stream then plays at full volume. The sound starts at full volume.
  const int volume = front_->GetVolume();
  state_.volume = state_.saved_volume = volume > 0 ? std::min(volume, 100) : 100;
  loader_ = std::make_unique<TelemetryLoader>(
      std::move(read_telemetry),
      [this](std::uint64_t request, std::shared_ptr<const TelemetryTrack> track) {
        OnTelemetryRead(request, std::move(track));
      },
      picture_wait,
      [this](std::uint64_t request, std::shared_ptr<const TelemetryTrack> so_far, double share_read) {
        OnTelemetryProgress(request, std::move(so_far), share_read);
      });
  list_filler_ = std::make_unique<ListFillWorker>([this] { Notify(); });
  AttachPlayerHandlers();
}

void Viewer::AttachPlayerHandlers() {
  front_->SetEventHandler([this](PlayerEvent event) { OnFrontEvent(event); });
  rear_->SetEventHandler([this](PlayerEvent event) { OnRearEvent(event); });
  front_->SetPreparingEventHandler([this](PlayerEvent event) { OnPreparingEvent(kFrontBit, event); });
  rear_->SetPreparingEventHandler([this](PlayerEvent event) { OnPreparingEvent(kRearBit, event); });
}

void Viewer::SetSecondPlayers(std::unique_ptr<Player> front, std::unique_ptr<Player> rear, ShowPlayers show) {
  if (!front || !rear) return;
  front_->ClearEventHandler();
  rear_->ClearEventHandler();
  front_->SetSecond(std::move(front));
  rear_->SetSecond(std::move(rear));
  show_players_ = std::move(show);
  AttachPlayerHandlers();
}

Viewer::~Viewer() {
  // Each player's handler uses the other player: neither may run once the first is gone.
  front_->ClearEventHandler();
  rear_->ClearEventHandler();
  list_filler_.reset();
  loader_.reset();
  front_.reset();
  rear_.reset();
}

void Viewer::SetChangeNotification(ChangeNotification notify) { notify_ = std::move(notify); }

void Viewer::Notify() {
  if (notify_) notify_();
}

ViewerState Viewer::State() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

ViewerState Viewer::Now() const {
  const int front_state = front_->GetState();
  const std::int64_t length = front_->GetLength(), time = front_->GetTime();
  ViewerState state = State();
  state.front_state = front_state;
  state.length_ms = length;
  state.time_ms = time;
  return state;
}

bool Viewer::IsTransportStream() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_.file_type == FileType::Ts;
}

// --- The list ---

void Viewer::OpenFirst(const Recording& first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++state_.list_revision;
  }
  OpenRecording(first.path, first.name);
}

void Viewer::ForgetSkipped() {
  std::lock_guard<std::mutex> lock(mutex_);
  unplayed_in_a_row_ = 0;
  state_.skipped = SkippedRecordings{};
}

void Viewer::FillCardList(ListMode mode) {
  const std::optional<RecordingList::CardFillRequest> request = recordings_.CardFillOf(mode);
  if (!request) {
    list_filler_->Cancel();
    return OpenFirst(mode == ModeNormal ? recordings_.ShowNormal() : recordings_.ShowAll());
  }
  list_filler_->Fill(*request);
}

void Viewer::TakeFinishedCardList() {
  std::optional<ListFillWorker::Result> finished = list_filler_->TakeResult();
  if (!finished) return;
  RecordingList::Spent spent;
  const Recording first = recordings_.TakeCardFill(finished->request, std::move(finished->fill), &spent);
  // What the old list held is freed on the filler's thread: for a large card that takes the window tens of ms.
  list_filler_->Dispose(std::move(spent));
  OpenFirst(first);
}

void Viewer::ShowAll() { FillCardList(ModeAll); }
void Viewer::ShowNormal() { FillCardList(ModeNormal); }
void Viewer::ShowEvent() {
  list_filler_->Cancel();
  OpenFirst(recordings_.ShowEvent());
}
void Viewer::ShowParking() {
  list_filler_->Cancel();
  OpenFirst(recordings_.ShowParking());
}
void Viewer::ShowFolder(const std::string& folder) {
  list_filler_->Cancel();
  OpenFirst(recordings_.ShowFolder(folder));
}

void Viewer::ShowFile(const std::string& path) {
  list_filler_->Cancel();
  recordings_.ShowFile(FolderOf(path), NameOf(path));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++state_.list_revision;
  }
  Notify();
}

void Viewer::SelectRow(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.selected_name = name;
    state_.list_selection = name;
  }
  Notify();
}

void Viewer::OpenPickedRow(const std::string& name) {
  const std::string path = recordings_.PathOfPicked(name);
  StopPlayers();
  OpenRecording(path, name);
}

namespace {

UnplayableReason ReasonOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return UnplayableReason::kMissing;
  return size == 0 ? UnplayableReason::kEmpty : UnplayableReason::kDamaged;
}

}  // namespace

void Viewer::NoteUnplayable(bool gave_up) {
  const ViewerState current = State();
  const UnplayableReason reason = ReasonOf(current.current_path);
  std::lock_guard<std::mutex> lock(mutex_);
  ++state_.skipped.count;
  state_.skipped.last_name = current.current_name;
  state_.skipped.last_reason = reason;
  state_.skipped.gave_up = gave_up;
}

void Viewer::ClearList() {
  list_filler_->Cancel();
  StopPlayers();
  LeaveDrive();
  recordings_.Clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++state_.list_revision;
    state_.panes_shown = false;
    state_.position = front_->GetPosition();
    state_.selected_name.clear();
    state_.list_selection.clear();
  }
  Notify();
}

// --- The current recording ---

void Viewer::StartNewPlayback() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++state_.playback;
  advance_requested_ = false;
  played_ = false;
  place_after_open_ = false;
  state_.placed = false;
  rear_place_pending_ = false;
  pictures_awaited_ = 0;
  remade_awaited_ = 0;
}

void Viewer::StopPlayers() {
  CancelPreparation();
  StartNewPlayback();
  loader_->Cancel();
  front_->Stop();
  rear_->Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_.telemetry_status == TelemetryStatus::kLoading) state_.telemetry_status = TelemetryStatus::kNone;
}

void Viewer::OpenRecording(const std::string& path, const std::string& name) {
  LeaveDrive();
  ForgetSkipped();
  stepped_back_ = false;
  OpenRecordingNow(path, name);
}

void Viewer::OpenRecordingNow(const std::string& path, const std::string& name) {
  OpenPath(recordings_.PathToOpen(path, name), name, 0);
}

void Viewer::OpenPath(const std::string& path_to_open, const std::string& name, std::int64_t start_ms) {
  CancelPreparation();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.current_name = name;
    state_.current_path = path_to_open;
    state_.file_type = FileTypeOfName(name);
    state_.panes_shown = false;
    state_.ended = false;
    // Nothing of the previous recording stays on screen for this one.
    state_.gsensor_shown = GSensorShown::kReset;
    state_.gsensor.index = -1;
    state_.has_fix = false;
    state_.telemetry = EmptyTrack();
    state_.telemetry_status = TelemetryStatus::kNone;
    state_.telemetry_share_read = 0;
    state_.list_selection = name;
    ++state_.opens;
    ShowDriveTimeLocked(start_ms);
  }
  StartNewPlayback();
  loader_->Cancel();

  if (!front_->Open(path_to_open, name)) {
    // Nothing of the previous recording may go on playing unseen behind the hidden panes.
    StopPlayers();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      state_.selected_name.clear();
      state_.position = front_->GetPosition();
      state_.duration_ms = 0;
      // Like a recording that ends without playing, it is stepped over (an empty list opens no name).
      advance_requested_ = !name.empty();
    }
    Notify();
    return;
  }
  // Without the rear recording the rear pane stays empty rather than going on with the previous one.
  const bool rear_opened = rear_->Open(path_to_open, name);
  if (!rear_opened) rear_->Stop();
  StartNewPlayback();
  std::uint64_t request = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    request = telemetry_request_ = state_.playback;
    pictures_awaited_ = rear_opened ? kFrontBit | kRearBit : kFrontBit;
    state_.telemetry_status = TelemetryStatus::kLoading;
    state_.panes_shown = true;
    state_.position = 0;
    state_.duration_ms = 0;
  }
  loader_->Load(request, path_to_open);
  ApplyVolume();
  front_->Play();
  if (rear_opened) rear_->Play();
  const float rate = State().rate;
  for (Player* player : {front_.get(), rear_.get()}) {
    if (player == rear_.get() && !rear_opened) continue;
    if (rate != 1.0f) player->SetRate(rate);
    if (start_ms > 0) player->SetTime(start_ms);
  }
  Notify();
}

// --- A drive ---

namespace {

// Where a drive asked for at or after its end starts: this long before its last recording's end.
constexpr std::int64_t kDriveEndLeadMs = 3000;

DrivePlace PlaceToPlay(const Drive& drive, std::int64_t drive_ms) {
  if (const std::optional<DrivePlace> place = PlaceInDriveOrNext(drive, std::max<std::int64_t>(0, drive_ms)))
    return *place;
  const DrivePart& last = drive.parts.back();
  return {drive.parts.size() - 1, std::max<std::int64_t>(0, last.length_ms - kDriveEndLeadMs)};
}

}  // namespace

void Viewer::PlayDrive(std::shared_ptr<const Drive> drive, std::int64_t from_drive_ms) {
  if (!drive || drive->parts.empty()) return;
  list_filler_->Cancel();
  ForgetSkipped();
  stepped_back_ = false;
  const DrivePlace place = PlaceToPlay(*drive, from_drive_ms);
  StopPlayers();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.drive_duration_ms = drive->DurationMs();
    state_.drive = std::move(drive);
  }
  OpenDrivePart(place.part, place.time_ms);
}

void Viewer::OpenDrivePart(std::size_t part, std::int64_t time_ms) {
  const std::shared_ptr<const Drive> drive = State().drive;
  if (!drive || part >= drive->parts.size()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.drive_part = part;
  }
  const std::string& path = drive->parts[part].path;
  OpenPath(path, NameOf(path), time_ms);
}

void Viewer::LeaveDrive() {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.drive.reset();
  state_.drive_part = 0;
  state_.drive_time_ms = 0;
  state_.drive_duration_ms = 0;
}

void Viewer::ShowDriveTimeLocked(std::int64_t time_ms) {
  if (!state_.drive || state_.drive_part >= state_.drive->parts.size()) return;
  state_.drive_time_ms = DriveTimeOf(*state_.drive, {state_.drive_part, std::max<std::int64_t>(0, time_ms)});
}

void Viewer::SeekInDrive(std::int64_t drive_ms) {
  const ViewerState state = State();
  if (!state.drive) return;
  const DrivePlace place = PlaceToPlay(*state.drive, drive_ms);
  if (place.part == state.drive_part && state.panes_shown && CanSeek()) return SeekToTime(place.time_ms);
  const bool paused = state.placed || front_->GetState() == kStatePaused;
  StopPlayers();
  OpenDrivePart(place.part, place.time_ms);
  // Paused, the other recording is shown paused there too, once its pictures come.
  std::lock_guard<std::mutex> lock(mutex_);
  place_after_open_ = paused;
  place_after_open_ms_ = place.time_ms;
}

// A recording opened by a paused seek: both players, once they show pictures, go to the place and stay paused.
void Viewer::PlaceAfterOpen() {
  std::int64_t time_ms = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!place_after_open_ || pictures_awaited_ != 0) return;
    place_after_open_ = false;
    time_ms = place_after_open_ms_;
  }
  if (front_->GetState() != kStatePlaying) return;
  for (Player* player : {front_.get(), rear_.get()}) {
    if (player->GetState() == kStatePlaying) player->Pause();
  }
  TakePlace(PlaceOfTime(time_ms));
  ReplayPlace(*front_);
  ReplayPlace(*rear_);
  ShowPlace();
}

// The end of one of the drive's recordings starts the next one; one that could not be played is stepped over with
// a note. After the last, playback stays at the drive's end.
void Viewer::AdvanceInDrive() {
  const ViewerState state = State();
  bool played = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    played = played_;
  }
  if (played) {
    ForgetSkipped();
  } else {
    NoteUnplayable(false);
  }
  if (state.drive_part + 1 >= state.drive->parts.size()) return Notify();
  StopPlayers();
  OpenDrivePart(state.drive_part + 1, 0);
}

// Within a drive, its recordings: the next one, none after the last; the one before, the first from its start.
void Viewer::PlayNext() {
  ForgetSkipped();
  const ViewerState state = State();
  if (!state.drive) return Step(1);
  if (state.drive_part + 1 >= state.drive->parts.size()) return;
  StopPlayers();
  OpenDrivePart(state.drive_part + 1, 0);
}

void Viewer::PlayPrevious() {
  ForgetSkipped();
  const ViewerState state = State();
  if (!state.drive) return Step(-1);
  StopPlayers();
  OpenDrivePart(state.drive_part > 0 ? state.drive_part - 1 : 0, 0);
}

void Viewer::Step(int direction) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.gsensor_shown = GSensorShown::kReset;
  }
  StopPlayers();
  const std::string current = State().current_name;
  const Recording neighbour = direction > 0 ? recordings_.Next(current) : recordings_.Previous(current);
  if (neighbour.empty()) return Notify();
  stepped_back_ = direction < 0;
  OpenRecordingNow(neighbour.path, neighbour.name);
}

void Viewer::OpenRecordingAgain() {
  const ViewerState state = State();
  if (!state.drive) return OpenRecording(state.current_path, state.current_name);
  // A drive played to its end starts again from its beginning.
  const bool at_end = state.ended && state.drive_part + 1 == state.drive->parts.size();
  ForgetSkipped();
  OpenDrivePart(at_end ? 0 : state.drive_part, 0);
}

// --- Playback commands ---

void Viewer::PlayPause() {
  LeavePlace();
  // Each player is looked at after the one before it was handled: after a reopen for the front player, the rear
  // one is in the state the reopen left it in.
  for (Player* player : {front_.get(), rear_.get()}) {
    const int state = player->GetState();
    const ViewerState shown = State();
    if ((state == kStateStopped || state == kStateEnded) && !shown.current_name.empty() &&
        !shown.current_path.empty()) {
      OpenRecordingAgain();
    } else if (state == kStatePaused) {
      player->Play();
    } else if (state == kStatePlaying) {
      player->Pause();
    }
  }
  Notify();
}

void Viewer::Stop() {
  StopPlayers();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.panes_shown = false;
    state_.position = front_->GetPosition();
  }
  Notify();
}

void Viewer::SetRate(float rate) {
  bool changed = false;
  for (Player* player : {front_.get(), rear_.get()}) {
    if (!PlaysOrIsPaused(player->GetState())) continue;
    player->SetRate(rate);
    changed = true;
  }
  if (!changed) return;
  if (front_->HasSecond()) {
    front_->Preparing().SetRate(rate);
    rear_->Preparing().SetRate(rate);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.rate = rate;
  }
  Notify();
}

void Viewer::ChangeRate(int direction) {
  const float rate = State().rate;
  int nearest = 0;
  for (int i = 1; i < 4; ++i) {
    if (std::fabs(kRates[i] - rate) < std::fabs(kRates[nearest] - rate)) nearest = i;
  }
  const int wanted = std::clamp(nearest + (direction > 0 ? 1 : -1), 0, 3);
  if (wanted != nearest) SetRate(kRates[wanted]);
}

void Viewer::Seek(float position) {
  if (!IsTransportStream()) return;
  const std::int64_t length = front_->GetLength();
  // Paused, the seek goes to a picture the players show as it is (see SeekToTime).
  if (front_->GetState() == kStatePaused && length > 0)
    return SeekToTime(static_cast<std::int64_t>(static_cast<double>(position) * static_cast<double>(length)));
  front_->SetPosition(position);
  rear_->SetPosition(position);
  LeavePlace();
}

// A paused player reports the time it was sought to, or none, not where the picture is: while placed, the place
// is the viewer's own.
// A player sought reads for a moment before it reports playing or being paused again; seeks in quick succession (a
// held key) go on meanwhile, from the place the viewer put it or the time it reports.
bool Viewer::CanSeek() const {
  const int state = front_->GetState();
  return IsTransportStream() && (PlaysOrIsPaused(state) || state == kStateBuffering || State().placed);
}

void Viewer::SeekBy(std::int64_t delta_ms) {
  if (!CanSeek()) return;
  const std::int64_t length = front_->GetLength();
  const bool placed = State().placed;
  const std::int64_t from = placed ? PlacedTimeMs() : std::max<std::int64_t>(0, front_->GetTime());
  const bool paused = placed || front_->GetState() == kStatePaused;
  std::int64_t time = from + delta_ms;
  if (SeekByIntoNeighbour(time, length, paused)) return;
  if (length > 0) time = std::min(time, paused ? length - kPausedSeekEndMarginMs : length - 1);
  if (paused && delta_ms > 0 && time <= from) return;  // already among the last pictures a seek can show
  SeekToTime(std::max<std::int64_t>(0, time));
}

// While a drive plays, a place before its recording's start or past the last picture a seek reaches there is in
// the recording before or after.
bool Viewer::SeekByIntoNeighbour(std::int64_t time_ms, std::int64_t length_ms, bool paused) {
  const ViewerState state = State();
  if (!state.drive || state.drive_part >= state.drive->parts.size()) return false;
  const Drive& drive = *state.drive;
  const std::size_t part = state.drive_part;
  const std::int64_t offset = drive.parts[part].offset_ms;
  if (time_ms < 0 && part > 0) {
    // Back over a gap: the end of the recording before it.
    const std::optional<DrivePlace> before = PlaceInDrive(drive, offset + time_ms);
    const DrivePart& previous = drive.parts[part - 1];
    const std::int64_t to = before && before->part < part ? DriveTimeOf(drive, *before)
                                                           : previous.offset_ms + std::max<std::int64_t>(0, previous.length_ms + time_ms);
    SeekInDrive(to);
    return true;
  }
  const std::int64_t last = length_ms - (paused ? kPausedSeekEndMarginMs : 1);
  if (length_ms <= 0 || time_ms <= last || part + 1 >= drive.parts.size()) return false;
  std::optional<DrivePlace> after = PlaceInDriveOrNext(drive, offset + time_ms);
  if (!after || after->part <= part) after = DrivePlace{part + 1, 0};
  SeekInDrive(DriveTimeOf(drive, *after));
  return true;
}

void Viewer::SeekToStart() {
  if (!CanSeek()) return;
  SeekToTime(0);
}

void Viewer::SeekToTime(std::int64_t time_ms) {
  if (front_->GetState() == kStatePaused || State().placed) return PlaceAt(time_ms);
  front_->SetTime(time_ms);
  rear_->SetTime(time_ms);
  LeavePlace();
}

// Paused: both players go to the key frame at or before the time and step on to its picture.
void Viewer::PlaceAt(std::int64_t time_ms) {
  TakePlace(PlaceOfTime(time_ms));
  ReplayPlace(*front_);
  ReplayPlace(*rear_);
  if (front_->GetState() != kStatePaused && !State().placed) return LeavePlace();
  ShowPlace();
}

void Viewer::SeekToSample(int index) {
  const ViewerState state = State();
  const std::size_t count = state.telemetry->gsensor.size();
  if (!IsTransportStream() || index < 0 || static_cast<std::size_t>(index) >= count) return;
  // The middle of the sample's share of the recording: the display then picks exactly that sample.
  Seek(static_cast<float>((index + 0.5) / static_cast<double>(count)));
}

std::int64_t Viewer::FrameDurationMs() const {
  const double fps = front_->GetFramesPerSecond();
  return fps > 0 ? static_cast<std::int64_t>(std::llround(1000.0 / fps)) : 40;
}

std::int64_t Viewer::PlacedTimeMs() const {
  const std::int64_t frame_ms = FrameDurationMs();
  std::lock_guard<std::mutex> lock(mutex_);
  return place_anchor_ms_ + place_frames_ * frame_ms;
}

void Viewer::StepFrame(int direction) {
  if (!IsTransportStream() || !PlaysOrIsPaused(front_->GetState())) return;
  // Two players paused one after the other rarely show the same picture: the first step puts both at one place.
  // Only then are they paused: a player reports that it plays until its pause took effect, and pausing toggles.
  if (!State().placed) {
    for (Player* player : {front_.get(), rear_.get()}) {
      if (player->GetState() == kStatePlaying) player->Pause();
    }
    TakePlace(PlaceOfTime(std::max<std::int64_t>(0, front_->GetTime())));
    ReplayPlace(*front_);
    ReplayPlace(*rear_);
    if (direction <= 0) return ShowPlace();
  }
  bool replay = true;
  bool earlier = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (direction > 0) {
      ++place_frames_;
      replay = false;
    } else if (place_frames_ > 0) {
      --place_frames_;
    } else {
      earlier = true;
    }
  }
  if (earlier) {
    // Before the key frame the run began at: the picture before it, from the key frame before that.
    const std::int64_t placed = PlacedTimeMs();
    Place place = PlaceOfTime(placed - FrameDurationMs());
    if (!place.on_key_frame) place = {std::max<std::int64_t>(0, placed - kEarlierKeyFrameMs), 0, false};
    TakePlace(place);
  }
  if (replay) {
    ReplayPlace(*front_);
    ReplayPlace(*rear_);
  } else {
    front_->NextFrame();
    rear_->NextFrame();
  }
  ShowPlace();
}

// A paused player sought to a time shows a key frame near it, the one before or after depending on where the
// library's search of the file ends; sought to a key frame's own time it shows that key frame. So a place is the key
// frame of the front camera's stream at or before the time, and as many steps on as reach the time's picture. Where
// the file shows no key frame there (not read, or not a stream we know), the time itself: the picture is then the
// library's choice, about a second earlier for places before the first picture of a stepping run.
Viewer::Place Viewer::PlaceOfTime(std::int64_t time_ms) const {
  time_ms = std::max<std::int64_t>(0, time_ms);
  const std::vector<std::int64_t> key_frames =
      KeyFrameTimesNear(State().current_path, kFrontVideoPid, time_ms, front_->GetLength());
  // The file's times and the players' may differ by a little (the first time stamp may be the sound's): a key frame
  // less than a picture after the time is the time's picture.
  const std::int64_t frame_ms = FrameDurationMs();
  std::int64_t key_frame = -1;
  for (const std::int64_t candidate : key_frames)
    if (candidate < time_ms + frame_ms && candidate > key_frame) key_frame = candidate;
  if (key_frame < 0) return {time_ms, 0, false};
  const auto frames = static_cast<int>(std::max<std::int64_t>(0, (time_ms - key_frame + frame_ms / 2) / frame_ms));
  const bool first = key_frame == FirstKeyFrameTime(State().current_path, kFrontVideoPid);
  return {std::max<std::int64_t>(0, key_frame), frames, true, first};
}

void Viewer::TakePlace(const Place& place) {
  std::lock_guard<std::mutex> lock(mutex_);
  place_anchor_ms_ = place.anchor_ms;
  place_frames_ = place.frames;
  place_from_start_ = place.first_key_frame;
}

// The same seek lands on the same key frame of the same file, so the place is reached again by that seek and as
// many steps.
void Viewer::ReplayPlace(Player& player) {
  std::int64_t anchor = 0;
  int frames = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A player with sound sought to the time of the recording's first key frame shows the next one; sought to the
    // start it shows the first.
    anchor = place_from_start_ ? 0 : place_anchor_ms_;
    frames = place_frames_;
  }
  player.SetTime(anchor);
  for (int i = 0; i < frames; ++i) player.NextFrame();
}

// The position and the sample shown there; the caller holds the lock.
void Viewer::ShowSampleAtLocked(float position) {
  state_.position = position;
  double place = position;
  if (state_.telemetry_status == TelemetryStatus::kLoading) {
    // Only the first part of the recording has been read: its samples stand for that share of it, and a place
    // beyond it has no sample yet.
    if (state_.telemetry_share_read <= 0 || position >= state_.telemetry_share_read) return;
    place = position / state_.telemetry_share_read;
  }
  const TelemetryUpdate update = UpdateTelemetry(*state_.telemetry, state_.file_type, place);
  if (update.fix) {
    state_.fix = *update.fix;
    state_.has_fix = true;
  }
  if (update.gsensor) {
    state_.gsensor = *update.gsensor;
    state_.gsensor_shown = GSensorShown::kSample;
    state_.marker_index = update.gsensor->index;
  }
}

// The texts, the graph's marker and the map follow the place, not what the paused players report.
void Viewer::ShowPlace() {
  const std::int64_t length = front_->GetLength();
  const std::int64_t time = PlacedTimeMs();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.placed = true;
    state_.ended = false;
    ShowDriveTimeLocked(time);
    if (length > 0) {
      ShowSampleAtLocked(static_cast<float>(std::min(1.0, static_cast<double>(time) / static_cast<double>(length))));
    }
  }
  Notify();
}

void Viewer::LeavePlace() {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.placed = false;
  rear_place_pending_ = false;
  remade_awaited_ &= ~kRearPlaceBit;
}

void Viewer::SetRearMirrored(bool mirrored) {
  // The prepared rear player is made anew too: the following recording is prepared again when its time comes.
  CancelPreparation();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prepared_playback_ = 0;
  }
  // Neither player's handler may use the rear player while it is made anew.
  front_->ClearEventHandler();
  rear_->ClearEventHandler();
  const bool as_asked = rear_->SetMirrored(mirrored);
  AttachPlayerHandlers();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.rear_mirrored = as_asked ? mirrored : !mirrored;
  }
  const ViewerState state = State();
  const int front_state = front_->GetState();
  if (state.file_type == FileType::Ts && state.panes_shown && PlaysOrIsPaused(front_state) &&
      rear_->Open(state.current_path, state.current_name)) {
    rear_->SetTelemetry(players_telemetry_);
    if (front_state == kStatePaused && !state.placed) {
      // A picture both players can show again: the front one goes there too.
      TakePlace(PlaceOfTime(std::max<std::int64_t>(0, front_->GetTime())));
      ReplayPlace(*front_);
      ShowPlace();
    }
    const std::int64_t time = front_state == kStatePaused ? PlacedTimeMs() : std::max<std::int64_t>(0, front_->GetTime());
    // Playing, the front player starts again beside the new rear one and both seek together: a rear player started
    // alone beside a playing front one lags behind it by its start, or its seek runs ahead to the next key frame.
    const bool restart_front = front_state == kStatePlaying && front_->Open(state.current_path, state.current_name);
    {
      // Before either plays: its first picture or time change may come at once.
      std::lock_guard<std::mutex> lock(mutex_);
      rear_place_pending_ = front_state == kStatePaused;
      // Playing, their first pictures; paused, the rear one's place (its steps show the picture there).
      remade_awaited_ = rear_place_pending_ ? kRearPlaceBit : kRearBit | (restart_front ? kFrontBit : 0);
    }
    if (restart_front) {
      front_->SetTelemetry(players_telemetry_);
      ApplyVolume();
      front_->Play();
      front_->SetRate(state.rate);
    }
    rear_->Play();
    rear_->SetRate(state.rate);
    if (restart_front) front_->SetTime(time);
    rear_->SetTime(time);
  }
  Notify();
}

bool Viewer::WaitForPicturesOfPlace(std::chrono::milliseconds limit) {
  const auto shown = [this] {
    unsigned awaited = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      awaited = remade_awaited_;
    }
    // The video output appears before its first picture: only a picture shown counts.
    if ((awaited & kFrontBit) != 0 && front_->HasShownPicture()) awaited &= ~kFrontBit;
    if ((awaited & kRearBit) != 0 && rear_->HasShownPicture()) awaited &= ~kRearBit;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      remade_awaited_ &= awaited | kRearPlaceBit;
      if (remade_awaited_ != 0) return false;
    }
    return !front_->HasPendingFrameSteps() && !rear_->HasPendingFrameSteps();
  };
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!shown()) {
    if (std::chrono::steady_clock::now() >= end) {
      std::lock_guard<std::mutex> lock(mutex_);
      remade_awaited_ = 0;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The prepared front player's sound stream gets the volume shown once it exists: a sound server may start it at
// full volume (see ApplyVolume), and it would stay so beside the one playing.
void Viewer::ApplyVolumeToPrepared() {
  Player& front = front_->Preparing();
  const int reported = front.GetVolume();
  const int volume = State().volume;
  if (reported >= 0 && reported != volume) front.SetVolume(volume);
}

// A sound server may start each recording's stream at its own volume (PulseAudio at full volume, whatever was set
// before the stream existed): the volume shown is set before playing and again once the stream exists.
void Viewer::ApplyVolume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_pending_ = true;
  }
  front_->SetVolume(State().volume);
}

// On the front player's thread, as it plays: the first time its sound output tells a volume, it gets the one shown.
void Viewer::ApplyVolumeOnceStreamExists() {
  int volume = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!volume_pending_) return;
    volume = state_.volume;
  }
  const int reported = front_->GetVolume();
  if (reported < 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_pending_ = false;
  }
  if (reported != volume) front_->SetVolume(volume);
}

void Viewer::SetVolume(int volume) {
  front_->SetVolume(volume);
  if (front_->HasSecond()) front_->Preparing().SetVolume(volume);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.volume = volume;
    state_.saved_volume = volume;
    state_.muted = false;
  }
  Notify();
}

void Viewer::Mute() {
  front_->SetVolume(0);
  if (front_->HasSecond()) front_->Preparing().SetVolume(0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.volume = 0;
    state_.muted = true;
  }
  Notify();
}

void Viewer::EndMute() {
  int volume = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    volume = state_.saved_volume;
    state_.volume = volume;
    state_.muted = false;
  }
  front_->SetVolume(volume);
  if (front_->HasSecond()) front_->Preparing().SetVolume(volume);
  Notify();
}

// --- What the players and the loader report ---

ViewerState Viewer::Sync() {
  TakeFinishedCardList();
  bool advance = false;
  bool switched = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    switched = switched_;
    advance = advance_requested_;
    advance_requested_ = false;
  }
  if (switched) FinishSwitch();
  if (advance) State().drive ? AdvanceInDrive() : AdvanceAtEnd();
  bool prepare = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prepare = prepare_requested_ && state_.panes_shown;
    prepare_requested_ = false;
  }
  if (prepare) PrepareFollowing();
  PlaceAfterOpen();
  const int front_state = front_->GetState();
  const std::int64_t length = front_->GetLength(), time = front_->GetTime();
  ViewerState state;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.front_state = front_state;
    // Until its telemetry is read, the recording's length is the media library's.
    if (state_.telemetry_status != TelemetryStatus::kLoaded && state_.panes_shown)
      state_.duration_ms = static_cast<int>(length);
    state = state_;
  }
  state.length_ms = length;
  state.time_ms = time;
  // Both players keep the samples of their recording.
  if (state.telemetry != players_telemetry_) {
    players_telemetry_ = state.telemetry;
    front_->SetTelemetry(players_telemetry_);
    rear_->SetTelemetry(players_telemetry_);
  }
  return state;
}

// The end of a recording opens the next one, so a whole list plays through. A recording that cannot play (an
// error, a failed open, an end without time passing) is stepped over in the direction it was reached from, with a
// note; when a whole turn of the list played nothing, nothing more is tried.
void Viewer::AdvanceAtEnd() {
  const std::size_t listed = std::max<std::size_t>(1, recordings_.StepCount());
  bool played = false;
  bool give_up = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    played = played_;
    unplayed_in_a_row_ = played_ ? 0 : unplayed_in_a_row_ + 1;
    give_up = static_cast<std::size_t>(unplayed_in_a_row_) >= listed;
  }
  if (played) {
    // The note about recordings stepped over stays while the one after them plays, not longer.
    ForgetSkipped();
    return Step(1);
  }
  NoteUnplayable(give_up);
  if (give_up) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      unplayed_in_a_row_ = 0;
    }
    return Stop();
  }
  Step(stepped_back_ ? -1 : 1);
}

void Viewer::OnFrontEvent(PlayerEvent event) {
  if (event == PlayerEvent::kPictureShown) return OnPictureShown(kFrontBit);
  // Whoever shows the viewer learns that playing, pausing or stopping took effect.
  if (event == PlayerEvent::kStateChanged) return Notify();
  if (event == PlayerEvent::kEndReached && SwitchToPrepared()) return;
  if (event == PlayerEvent::kEndReached || event == PlayerEvent::kError) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      advance_requested_ = true;
      state_.ended = true;
      // Whatever time it reported before, a recording that fails did not play through.
      if (event == PlayerEvent::kError) played_ = false;
    }
    return Notify();
  }
  ApplyVolumeOnceStreamExists();
  FollowFront();
  ShowSampleOfFront();
}

// The rear player goes along with the front one. Frame steps and seeks move the front player's time while it is
// paused (or reading after a seek); the rear one then stays as it is.
void Viewer::FollowFront() {
  if (front_->GetState() != kStatePlaying) return;
  const int state = rear_->GetState();
  if (state == kStatePaused) {
    rear_->Play();
  } else if (state != kStatePlaying && state != kStateEnded) {
    rear_->Pause();
  }
}

// The rear player follows the front one, never the other way round: a time change of the rear player that arrives
// just after the user paused the front one must not start it again, or pausing would undo itself.
void Viewer::OnRearEvent(PlayerEvent event) {
  if (event == PlayerEvent::kPictureShown) return OnPictureShown(kRearBit);
  if (event != PlayerEvent::kTimeChanged) return;
  // Pausing toggles: a rear player that is not playing is left as it is, or it would start.
  const int state = front_->GetState();
  if (state == kStatePlaying) return;
  if (rear_->GetState() == kStatePlaying) rear_->Pause();
  if (state == kStatePaused) PlaceRearAfterReopen();
}

// The telemetry read starts once the players opened have their first pictures: those are what a user waits for.
void Viewer::OnPictureShown(unsigned channel_bit) {
  std::uint64_t request = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if ((pictures_awaited_ & channel_bit) == 0) return;
    pictures_awaited_ &= ~channel_bit;
    if (pictures_awaited_ != 0) return;
    request = telemetry_request_;
  }
  loader_->Start(request);
  Notify();
}

// --- The following recording, prepared in the second players ---

std::optional<Viewer::Following> Viewer::FollowingRecording() const {
  const ViewerState state = State();
  if (state.drive) {
    const std::size_t part = state.drive_part + 1;
    if (part >= state.drive->parts.size()) return std::nullopt;
    const std::string& path = state.drive->parts[part].path;
    return Following{path, NameOf(path), part};
  }
  if (state.current_name.empty()) return std::nullopt;
  const Recording next = recordings_.Next(state.current_name);
  if (next.empty() || next.name == state.current_name) return std::nullopt;
  return Following{recordings_.PathToOpen(next.path, next.name), next.name, 0};
}

void Viewer::PrepareFollowing() {
  if (!front_->HasSecond()) return;
  const std::optional<Following> following = FollowingRecording();
  if (!following) return;
  CancelPreparation();
  Player& front = front_->Preparing();
  Player& rear = rear_->Preparing();
  if (!front.Open(following->path, following->name)) {
    front.Stop();
    return;
  }
  const bool rear_opened = rear.Open(following->path, following->name);
  if (!rear_opened) rear.Stop();
  const ViewerState state = State();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prepared_ = *following;
    prepared_opened_ = rear_opened ? kFrontBit | kRearBit : kFrontBit;
    prepared_awaited_ = prepared_opened_;
    prepared_pictured_ = 0;
    prepared_failed_ = false;
  }
  front.SetVolume(state.volume);
  front.Play();
  if (rear_opened) rear.Play();
  if (state.rate != 1.0f) {
    front.SetRate(state.rate);
    if (rear_opened) rear.SetRate(state.rate);
  }
}

// Whatever was prepared is dropped (another recording opens, or playback stops). A switch already made by the
// players is first carried out, so that the players shown are the ones the state tells.
void Viewer::CancelPreparation() {
  if (!front_->HasSecond()) return;
  bool switched = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    switched = switched_;
    if (!switched) {
      prepared_opened_ = 0;
      prepared_awaited_ = 0;
    }
  }
  if (switched) FinishSwitch();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    prepared_opened_ = 0;
    prepared_awaited_ = 0;
  }
  front_->Preparing().Stop();
  rear_->Preparing().Stop();
}

// On a second player's thread: each prepared player stops at the first picture it shows (once it plays: pausing
// a player that is still opening would start it instead).
void Viewer::OnPreparingEvent(unsigned channel_bit, PlayerEvent event) {
  Player& player = channel_bit == kFrontBit ? front_->Preparing() : rear_->Preparing();
  if (channel_bit == kFrontBit) ApplyVolumeToPrepared();
  const int state = player.GetState();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if ((prepared_opened_ & channel_bit) == 0 || switched_) return;
    if (event == PlayerEvent::kError || event == PlayerEvent::kEndReached) {
      prepared_failed_ = true;
      return;
    }
    if (event == PlayerEvent::kPictureShown) prepared_pictured_ |= channel_bit;
    if ((prepared_awaited_ & channel_bit) == 0 || (prepared_pictured_ & channel_bit) == 0) return;
    if (state != kStatePlaying) return;
    prepared_awaited_ &= ~channel_bit;
  }
  player.Pause();
}

bool Viewer::SwitchToPrepared() {
  unsigned opened = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (switched_ || prepared_opened_ == 0 || prepared_awaited_ != 0 || prepared_failed_) return false;
    switched_ = true;
    opened = prepared_opened_;
  }
  Player& front = front_->Preparing();
  Player& rear = rear_->Preparing();
  front.Play();
  if ((opened & kRearBit) != 0) rear.Play();
  if (show_players_) show_players_(1 - front_->ShownIndex());
  Notify();
  return true;
}

void Viewer::FinishSwitch() {
  front_->ClearEventHandler();
  rear_->ClearEventHandler();
  Following now;
  unsigned opened = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!switched_) return;
    switched_ = false;
    now = prepared_;
    opened = prepared_opened_;
    prepared_opened_ = 0;
    prepared_awaited_ = 0;
  }
  front_->Switch();
  rear_->Switch();
  // The ones that showed the recording before have ended.
  front_->Preparing().Stop();
  rear_->Preparing().Stop();
  if ((opened & kRearBit) == 0) rear_->Stop();
  AttachPlayerHandlers();
  ForgetSkipped();
  stepped_back_ = false;
  StartNewPlayback();
  loader_->Cancel();
  std::uint64_t request = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.current_name = now.name;
    state_.current_path = now.path;
    state_.file_type = FileTypeOfName(now.name);
    state_.panes_shown = true;
    state_.ended = false;
    state_.gsensor_shown = GSensorShown::kReset;
    state_.gsensor.index = -1;
    state_.has_fix = false;
    state_.telemetry = EmptyTrack();
    state_.telemetry_status = TelemetryStatus::kLoading;
    state_.telemetry_share_read = 0;
    state_.list_selection = now.name;
    state_.position = 0;
    state_.duration_ms = 0;
    ++state_.opens;
    if (state_.drive) state_.drive_part = now.drive_part;
    ShowDriveTimeLocked(0);
    request = telemetry_request_ = state_.playback;
  }
  loader_->Load(request, now.path);
  loader_->Start(request);
  ApplyVolume();
  Notify();
}

// A rear player opened anew beside a paused front one runs until it can take the place of the front one.
void Viewer::PlaceRearAfterReopen() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!rear_place_pending_ || !state_.placed) return;
    rear_place_pending_ = false;
  }
  ReplayPlace(*rear_);
  std::lock_guard<std::mutex> lock(mutex_);
  remade_awaited_ &= ~kRearPlaceBit;
}

void Viewer::ShowSampleOfFront() {
  const float position = front_->GetPosition();
  const std::int64_t time = front_->GetTime();
  const std::int64_t length = front_->HasSecond() ? front_->GetLength() : 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Frame steps report times too; the place shown is the viewer's.
    if (state_.placed) return;
    state_.ended = false;
    if (time > 0 || position > 0) played_ = true;
    // The following recording is prepared in the last seconds of this one only: the second players cost memory
    // and processor time while they hold a recording.
    if (length > 0 && time >= length - kPrepareLeadMs && prepared_playback_ != state_.playback) {
      prepared_playback_ = state_.playback;
      prepare_requested_ = true;
    }
    ShowSampleAtLocked(position);
    ShowDriveTimeLocked(time);
  }
  Notify();
}

void Viewer::OnTelemetryProgress(std::uint64_t request, std::shared_ptr<const TelemetryTrack> so_far,
                                 double share_read) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request != telemetry_request_ || request != state_.playback ||
        state_.telemetry_status != TelemetryStatus::kLoading)
      return;
    state_.telemetry = std::move(so_far);
    state_.telemetry_share_read = share_read;
    ShowSampleAtLocked(std::max(0.0f, state_.position));
  }
  Notify();
}

void Viewer::OnTelemetryRead(std::uint64_t request, std::shared_ptr<const TelemetryTrack> track) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (request != telemetry_request_ || request != state_.playback) return;
    state_.telemetry = track;
    state_.telemetry_status = TelemetryStatus::kLoaded;
    state_.duration_ms = track->duration_ms;
    // A recording without GPS records has no position: the start position is not the vehicle's.
    state_.has_fix = !track->gps.empty();
    if (state_.has_fix) state_.fix = FixOnOpen(*track);
    state_.marker_index = 0;
    const TelemetryUpdate update =
        UpdateTelemetry(*track, state_.file_type, std::max(0.0f, state_.position));
    if (update.fix) state_.fix = *update.fix;
    if (update.gsensor) {
      state_.gsensor = *update.gsensor;
      state_.gsensor_shown = GSensorShown::kSample;
      state_.marker_index = update.gsensor->index;
    }
  }
  Notify();
}

}  // namespace tarvix
