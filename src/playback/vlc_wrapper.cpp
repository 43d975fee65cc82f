#include "playback/vlc_wrapper.h"

#include "playback/channel_player.h"
#include "playback/media_log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace tarvix {
namespace {

namespace fs = std::filesystem;

constexpr libvlc_event_type_t kForwardedEvents[] = {
    libvlc_MediaPlayerMediaChanged, libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerEndReached};
// Reach only the program's event handler, as state changes.
constexpr libvlc_event_type_t kStateEvents[] = {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerPaused,
                                                libvlc_MediaPlayerStopped};
// Handled by the wrapper itself: the channel's stream appearing, how much was read ahead after a seek, and the
// video output appearing (reaches the program's event handler alone, as a picture to show), and the media that
// cannot be played (reaches the program's event handler alone: the library sends no end after it).
constexpr libvlc_event_type_t kOwnEvents[] = {libvlc_MediaPlayerESAdded, libvlc_MediaPlayerBuffering,
                                              libvlc_MediaPlayerVout, libvlc_MediaPlayerEncounteredError};

// No OpenGL or OpenGL ES output: the picture goes through XVideo where the X server has it, else the plain X11
// output. The OpenGL outputs draw the last picture again every 80 ms while paused (a constant of the library),
// which through a software renderer (a machine without a graphics driver, a remote or virtual screen) took a
// sixth of a core while nothing moved, and three times the X11 output's processor time while playing.
constexpr const char* kPlainOutputOptions[] = {"--gl=none", "--gles2=none"};

// Plug-ins shipped in a "plugins" folder beside the program are loaded besides the installed ones.
// The library reads its plug-in path from the environment when the first instance starts, so this
// runs once, before that. The folder is looked up beside the program, not in the current folder,
// so that no code is loaded from wherever the viewer happens to be started.
void AddPluginFolderBesideProgram() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return;
    const fs::path folder = program.parent_path() / "plugins";
    if (!fs::is_directory(folder, error)) return;
    std::string paths = folder.string();
    if (const char* current = std::getenv("VLC_PLUGIN_PATH"); current != nullptr && *current != '\0')
      paths = std::string(current) + ":" + paths;
    ::setenv("VLC_PLUGIN_PATH", paths.c_str(), 1);
  });
}

std::shared_ptr<const TelemetryTrack> NoTelemetry() {
  static const auto empty = std::make_shared<const TelemetryTrack>();
  return empty;
}

bool IsReadableFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error) && ::access(path.c_str(), R_OK) == 0;
}

// Last change of a file; false when there is no such file.
bool FileTime(const std::string& path, fs::file_time_type* time) {
  std::error_code error;
  *time = fs::last_write_time(path, error);
  return !error;
}

// Whether the player's current media has a video stream with this id (the transport-stream PID).
bool HasVideoStream(libvlc_media_player_t* player, int id) {
  libvlc_track_description_t* const tracks = libvlc_video_get_track_description(player);
  bool found = false;
  for (const libvlc_track_description_t* track = tracks; track != nullptr && !found; track = track->p_next)
    found = track->i_id == id;
  libvlc_track_description_list_release(tracks);
  return found;
}

}  // namespace

// The instance options of a channel. The rear channel is silent; no channel writes titles, snapshot
// names or previews over the video. The library's own screensaver inhibition stays off: its plug-in asks
// for the session bus on the video output's thread while the output opens, and without a bus libdbus
// forks the whole process to start one, which can leave a stop waiting on that thread for ever. The
// program inhibits the screensaver itself (platform/screensaver_inhibitor.h).
std::vector<const char*> PlayerInstanceOptions(int channel, bool mirrored, bool plain_output) {
  std::vector<const char*> options = {"--no-video-title-show", "--no-snapshot-preview", "--no-osd",
                                      "--no-disable-screensaver"};
  if (channel == 1) options.push_back("--no-audio");
  // The filter is an option of the instance: given to a media, the video output never sees it.
  if (mirrored) {
    options.push_back("--video-filter=transform");
    options.push_back("--transform-type=hflip");
  }
  if (plain_output) options.insert(options.end(), std::begin(kPlainOutputOptions), std::end(kPlainOutputOptions));
  return options;
}

VLCWrapper::VLCWrapper(int channel) : channel_(channel), telemetry_(NoTelemetry()) {
  pacer_ = std::make_unique<FrameStepPacer>([this] {
    if (player_ != nullptr) libvlc_media_player_next_frame(player_);
  });
  event_thread_ = std::make_unique<PlayerEventThread>([this](const libvlc_event_t& event) { HandleEvent(event); });
  if (channel != 0 && channel != 1) return;  // no stream to show: stays without player
  AddPluginFolderBesideProgram();
  CreatePlayer(false);
}

VLCWrapper::~VLCWrapper() {
  ReleasePlayer();
  event_thread_.reset();
  pacer_.reset();
}

bool VLCWrapper::CreatePlayer(bool mirrored) {
  for (const bool plain_output : {true, false}) {
    // A library without one of the OpenGL outputs refuses its option; it then chooses its output itself.
    const std::vector<const char*> options = PlayerInstanceOptions(channel_, mirrored, plain_output);
    instance_ = libvlc_new(static_cast<int>(options.size()), options.data());
    if (instance_ != nullptr) break;
  }
  if (instance_ == nullptr) return false;
  RouteMediaLog(instance_);
  player_ = libvlc_media_player_new(instance_);
  if (player_ == nullptr) {
    libvlc_release(instance_);
    instance_ = nullptr;
    return false;
  }
  events_ = libvlc_media_player_event_manager(player_);
  for (const libvlc_event_type_t type : kForwardedEvents) libvlc_event_attach(events_, type, &OnLibraryEvent, this);
  for (const libvlc_event_type_t type : kStateEvents) libvlc_event_attach(events_, type, &OnLibraryEvent, this);
  for (const libvlc_event_type_t type : kOwnEvents) libvlc_event_attach(events_, type, &OnLibraryEvent, this);
  if (x_window_ != 0) libvlc_media_player_set_xwindow(player_, x_window_);
  if (!crop_.empty()) libvlc_video_set_crop_geometry(player_, crop_.c_str());
  ApplyAdjustments();
  mirrored_ = mirrored;
  return true;
}

void VLCWrapper::ReleasePlayer() {
  pacer_->Drop();
  if (player_ != nullptr) {
    libvlc_media_player_stop(player_);
    for (const libvlc_event_type_t type : kForwardedEvents) libvlc_event_detach(events_, type, &OnLibraryEvent, this);
    for (const libvlc_event_type_t type : kStateEvents) libvlc_event_detach(events_, type, &OnLibraryEvent, this);
    for (const libvlc_event_type_t type : kOwnEvents) libvlc_event_detach(events_, type, &OnLibraryEvent, this);
  }
  event_thread_->Flush();
  if (player_ != nullptr) libvlc_media_player_release(player_);
  if (media_ != nullptr) libvlc_media_release(media_);
  if (instance_ != nullptr) libvlc_release(instance_);
  player_ = nullptr;
  media_ = nullptr;
  instance_ = nullptr;
  events_ = nullptr;
}

bool VLCWrapper::SetMirrored(bool mirrored) {
  if (channel_ != 0 && channel_ != 1) return !mirrored;
  if (player_ != nullptr && mirrored == mirrored_) {
    Stop();
    return true;
  }
  ReleasePlayer();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    telemetry_ = NoTelemetry();
    telemetry_known_ = false;
  }
  if (CreatePlayer(mirrored)) return true;
  // Without the transform filter the library refuses its options.
  CreatePlayer(false);
  return !mirrored;
}

void VLCWrapper::OnLibraryEvent(const libvlc_event_t* event, void* self) {
  static_cast<VLCWrapper*>(self)->event_thread_->Push(*event);
}

void VLCWrapper::HandleEvent(const libvlc_event_t& event) {
  if (event.type == libvlc_MediaPlayerESAdded) {
    if (event.u.media_player_es_changed.i_type == libvlc_track_video) SelectChannelStream();
    return;
  }
  if (event.type == libvlc_MediaPlayerBuffering) {
    pacer_->Reading(event.u.media_player_buffering.new_cache);
    return;
  }
  // The decoder asks for its output when it hands over its first picture.
  const bool picture_shown = event.type == libvlc_MediaPlayerVout;
  if (picture_shown && event.u.media_player_vout.new_count <= 0) return;
  if (picture_shown) ApplyAdjustments();
  libvlc_callback_t callback = nullptr;
  void* user_data = nullptr;
  EventHandler handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    callback = callback_;
    user_data = user_data_;
    handler = handler_;
  }
  const bool state_change = event.type == libvlc_MediaPlayerPlaying || event.type == libvlc_MediaPlayerPaused ||
                            event.type == libvlc_MediaPlayerStopped;
  const bool error = event.type == libvlc_MediaPlayerEncounteredError;
  if (callback != nullptr && !state_change && !picture_shown && !error) {
    libvlc_event_t copy = event;
    if (copy.type == libvlc_MediaPlayerMediaChanged) copy.u.media_player_media_changed.new_media = nullptr;
    callback(&copy, user_data);
  }
  if (!handler) return;
  if (event.type == libvlc_MediaPlayerTimeChanged) handler(PlayerEvent::kTimeChanged);
  if (event.type == libvlc_MediaPlayerEndReached) handler(PlayerEvent::kEndReached);
  if (state_change) handler(PlayerEvent::kStateChanged);
  if (picture_shown) handler(PlayerEvent::kPictureShown);
  if (error) handler(PlayerEvent::kError);
}

// The library decodes the first video stream of a recording. Selecting another one alone would add a
// second decoder and output; deselecting all video first leaves only the wanted stream. Runs whenever a
// video stream appears: the channel's own is chosen once it exists (its picture appears with its next
// key frame); until then no picture shows, so a recording without the rear camera leaves the rear pane
// empty instead of showing the front camera twice. Runs on the event thread: on the library's thread,
// which sent the stream's arrival, the selection would hang the player.
void VLCWrapper::SelectChannelStream() {
  const int wanted = kChannelStreamId[channel_];
  if (libvlc_video_get_track(player_) == wanted) return;
  libvlc_video_set_track(player_, -1);
  if (HasVideoStream(player_, wanted)) libvlc_video_set_track(player_, wanted);
}

void VLCWrapper::SetXWindow(std::uint32_t window) {
  x_window_ = window;
  if (player_ != nullptr) libvlc_media_player_set_xwindow(player_, window);
}

void VLCWrapper::AttachEvents(libvlc_callback_t callback, void* user_data) {
  std::lock_guard<std::mutex> lock(mutex_);
  callback_ = callback;
  user_data_ = user_data;
}

void VLCWrapper::DetachEvents() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = nullptr;
    user_data_ = nullptr;
    handler_ = nullptr;
  }
  if (event_thread_ != nullptr) event_thread_->Flush();
}

void VLCWrapper::SetEventHandler(EventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  handler_ = std::move(handler);
}

void VLCWrapper::ClearEventHandler() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = nullptr;
  }
  if (event_thread_ != nullptr) event_thread_->Flush();
}

void VLCWrapper::ReplaceTelemetry(FileType type, std::shared_ptr<const TelemetryTrack> telemetry) {
  std::lock_guard<std::mutex> lock(mutex_);
  file_type_ = type;
  telemetry_known_ = telemetry != nullptr;
  telemetry_ = telemetry ? std::move(telemetry) : NoTelemetry();
}

void VLCWrapper::SetTelemetry(std::shared_ptr<const TelemetryTrack> telemetry) {
  ReplaceTelemetry(GetFileType(), std::move(telemetry));
}

bool VLCWrapper::Open(const std::string& path, const std::string& name) {
  if (player_ == nullptr) return false;
  const FileType type = FileTypeOfName(name);
  ReplaceTelemetry(type, nullptr);
  if (type != FileType::Ts) return false;
  if (!IsReadableFile(path)) return false;
  libvlc_media_t* media = libvlc_media_new_path(instance_, path.c_str());
  if (media == nullptr) return false;
  // Stop before the media changes hands, so that no event of the old recording arrives after Open.
  pacer_->Drop();
  libvlc_media_player_stop(player_);
  event_thread_->Flush();
  libvlc_media_player_set_media(player_, media);
  if (media_ != nullptr) libvlc_media_release(media_);
  media_ = media;
  return true;
}

void VLCWrapper::Play() {
  pacer_->Drop();
  if (player_ != nullptr) libvlc_media_player_play(player_);
}

void VLCWrapper::Pause() {
  pacer_->Drop();
  if (player_ != nullptr) libvlc_media_player_pause(player_);
}

void VLCWrapper::Stop() {
  if (player_ == nullptr) return;
  pacer_->Drop();
  libvlc_media_player_stop(player_);
  event_thread_->Flush();
}

int VLCWrapper::GetState() const {
  if (player_ == nullptr) return kStateError;
  const int state = libvlc_media_player_get_state(player_);
  return state >= kStateNothingSpecial && state <= kStateError ? state : kStateError;
}

float VLCWrapper::GetPosition() const {
  return player_ != nullptr ? libvlc_media_player_get_position(player_) : -1.0f;
}

void VLCWrapper::SetPosition(float position) {
  if (player_ == nullptr) return;
  pacer_->Sought();
  libvlc_media_player_set_position(player_, position);
}

std::int64_t VLCWrapper::GetTime() const { return player_ != nullptr ? libvlc_media_player_get_time(player_) : -1; }

void VLCWrapper::SetTime(std::int64_t time_ms) {
  if (player_ == nullptr) return;
  pacer_->Sought();
  libvlc_media_player_set_time(player_, time_ms);
}

std::int64_t VLCWrapper::GetLength() const {
  const std::int64_t length = player_ != nullptr ? libvlc_media_player_get_length(player_) : 0;
  return length > 0 ? length : 0;
}

void VLCWrapper::NextFrame() {
  if (player_ != nullptr) pacer_->Add();
}

double VLCWrapper::GetFramesPerSecond() const {
  if (player_ == nullptr) return 0;
  libvlc_media_t* const media = libvlc_media_player_get_media(player_);
  if (media == nullptr) return 0;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  double fps = 0;
  for (unsigned i = 0; i < count && fps == 0; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type == libvlc_track_video && track->i_id == kChannelStreamId[channel_] && track->video != nullptr &&
        track->video->i_frame_rate_den > 0)
      fps = static_cast<double>(track->video->i_frame_rate_num) / track->video->i_frame_rate_den;
  }
  // Streams of one recording share their rate; the first video stream stands in when ids are not PIDs.
  for (unsigned i = 0; i < count && fps == 0; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type == libvlc_track_video && track->video != nullptr && track->video->i_frame_rate_den > 0)
      fps = static_cast<double>(track->video->i_frame_rate_num) / track->video->i_frame_rate_den;
  }
  if (tracks != nullptr) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
  return fps;
}

void VLCWrapper::SetRate(float rate) {
  if (player_ != nullptr) libvlc_media_player_set_rate(player_, rate);
}

float VLCWrapper::GetRate() const { return player_ != nullptr ? libvlc_media_player_get_rate(player_) : 1.0f; }

int VLCWrapper::GetVolume() const { return player_ != nullptr ? libvlc_audio_get_volume(player_) : -1; }

void VLCWrapper::SetVolume(int volume) {
  if (player_ != nullptr) libvlc_audio_set_volume(player_, volume);
}

// The library counts the pictures its output showed, in the statistics it gathers once a second.
bool VLCWrapper::HasShownPicture() const {
  if (player_ == nullptr || media_ == nullptr) return false;
  libvlc_media_stats_t stats{};
  return libvlc_media_get_stats(media_, &stats) && stats.i_displayed_pictures > 0;
}

bool VLCWrapper::GetPictureSize(int* width, int* height) const {
  unsigned w = 0, h = 0;
  // The whole picture's size, also while it is cropped.
  if (player_ == nullptr || libvlc_video_get_size(player_, 0, &w, &h) != 0 || w == 0 || h == 0) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

void VLCWrapper::SetCrop(const std::string& borders) {
  crop_ = borders;
  // The player keeps it and hands it to each video output it opens, for this recording and the next ones.
  if (player_ != nullptr) libvlc_video_set_crop_geometry(player_, borders.empty() ? nullptr : borders.c_str());
}

void VLCWrapper::SetAdjustments(const PictureAdjustments& adjustments) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    adjustments_ = adjustments;
  }
  ApplyAdjustments();
}

void VLCWrapper::ApplyAdjustments() {
  if (player_ == nullptr) return;
  PictureAdjustments a;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    a = adjustments_;
    // Switching a filter off rebuilds the output's filters: not for a picture that was never adjusted.
    if (a.IsNeutral() && !adjusted_) return;
    adjusted_ = true;
  }
  libvlc_video_set_adjust_float(player_, libvlc_adjust_Brightness, a.brightness);
  libvlc_video_set_adjust_float(player_, libvlc_adjust_Contrast, a.contrast);
  libvlc_video_set_adjust_float(player_, libvlc_adjust_Gamma, a.gamma);
  libvlc_video_set_adjust_float(player_, libvlc_adjust_Saturation, a.saturation);
  libvlc_video_set_adjust_int(player_, libvlc_adjust_Enable, a.IsNeutral() ? 0 : 1);
}

bool VLCWrapper::TakeSnapshot(const std::string& path, unsigned width, unsigned height) {
  if (player_ == nullptr || path.empty()) return false;
  // A size of 0 by 0 takes the picture at the video's own size, also while the player reports no size (for a
  // moment after a seek, the rear stream's can be missing).
  fs::file_time_type before{};
  const bool existed = FileTime(path, &before);
  if (libvlc_video_take_snapshot(player_, 0, path.c_str(), width, height) != 0) return false;
  // The library reports success as soon as it has asked the output for a picture; the file tells.
  fs::file_time_type after{};
  std::error_code error;
  return FileTime(path, &after) && (!existed || after != before) && fs::file_size(path, error) > 0;
}

FileType VLCWrapper::GetFileType() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_type_;
}

int VLCWrapper::GetDuration() const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (telemetry_known_) return telemetry_->duration_ms;
  }
  return static_cast<int>(GetLength());
}

std::shared_ptr<const TelemetryTrack> VLCWrapper::GetTelemetry() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return telemetry_;
}

int VLCWrapper::GetGpsCount() const { return static_cast<int>(GetTelemetry()->gps.size()); }

int VLCWrapper::GetGsensorCount() const { return static_cast<int>(GetTelemetry()->gsensor.size()); }

bool VLCWrapper::GetGpsRecord(int index, GpsRecord* record) const {
  const auto telemetry = GetTelemetry();
  if (index < 0 || static_cast<std::size_t>(index) >= telemetry->gps.size()) return false;
  *record = telemetry->gps[index];
  return true;
}

bool VLCWrapper::GetGsensorRecord(int index, GSensorRecord* record) const {
  const auto telemetry = GetTelemetry();
  if (index < 0 || static_cast<std::size_t>(index) >= telemetry->gsensor.size()) return false;
  *record = telemetry->gsensor[index];
  return true;
}

}  // namespace tarvix

namespace tarvix {

std::unique_ptr<Player> NewChannelPlayer(int channel, std::uint32_t x_window) {
  auto player = std::make_unique<VLCWrapper>(channel);
  if (x_window != 0) player->SetXWindow(x_window);
  return player;
}

}  // namespace tarvix
