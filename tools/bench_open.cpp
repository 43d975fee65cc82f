// bench-open: what opening a recording costs in the program, against bare media-library players in the same process
// opening the same file; and what the program costs while it plays, is paused or has nothing open.
//
//   bench-open open RECORDING [--cold] [--runs N]   time to both panes' first decoded picture and the GUI thread's
//                                                  longest stall, program and bare players taking turns
//   bench-open memory RECORDING [--bare]           resident memory while playing (the program, or two bare players)
//   bench-open paused RECORDING [--bare] [--xid-option] [--vlc OPTION]...
//                                                  processor time over 10 s while paused, per thread
//   bench-open stopped RECORDING [--bare]          the same after Stop
//   bench-open playing RECORDING [--bare] [--vlc OPTION]...   the same while playing
//   bench-open idle                                the same with nothing opened since start-up
//
// The program is the real start-up (the application object, every window, the skin) in this process; "bare" is two
// media-library instances with the program's instance options and two X windows of the program's panes' sizes, with
// the rear one switched to the rear stream the only way libvlc 3 allows (no video track, then the rear PID).
//
// A player's first decoded picture is taken to be the creation of its video output (libvlc_MediaPlayerVout with a
// count above 0): the decoder asks for the output when it hands over its first picture. The same event is watched
// on the program's players (VLCWrapper::NativePlayer) and on the bare ones. For the rear player the tool also notes
// when the rear stream was selected; an output that appeared before that is counted as "early" (it would be the
// front stream's) and reported.
//
// Run it under Xvfb with a private session bus (tools/bench-open.sh does). It writes nothing outside a temporary
// home folder of its own.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vlc/vlc.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/main_frame.h"
#include "app/main_window_commands.h"
#include "app/main_window_parts.h"
#include "app/tarvix_app.h"
#include "app/video_pane.h"
#include "platform/gdk_backend.h"
#include "platform/memory_release.h"
#include "platform/x11_threads.h"
#include "playback/viewer.h"
#include "playback/viewer_state.h"
#include "playback/vlc_wrapper.h"
#include "skin/skin_list_ctrl.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// --- The command line ---

struct Options {
  std::string mode;
  std::string recording;
  bool cold = false;
  bool bare = false;
  // Bare players get their window as instance options instead of set_xwindow. The player's own window variables
  // shadow those options, so the library opens windows of its own: it measures an output without the panes.
  bool xid_option = false;
  int runs = 5;
  std::vector<std::string> vlc_options;  // added to the bare players' instance options
};

bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  o->mode = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cold") o->cold = true;
    else if (arg == "--warm") o->cold = false;
    else if (arg == "--bare") o->bare = true;
    else if (arg == "--xid-option") o->xid_option = true;
    else if (arg == "--runs" && i + 1 < argc) o->runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--vlc" && i + 1 < argc) o->vlc_options.push_back(argv[++i]);
    else if (o->recording.empty() && arg.rfind("--", 0) != 0) o->recording = fs::absolute(arg).string();
    else return false;
  }
  const bool needs_recording = o->mode != "idle";
  if (needs_recording && o->recording.empty()) return false;
  return o->mode == "open" || o->mode == "list" || o->mode == "advances" || o->mode == "memory" || o->mode == "paused" || o->mode == "stopped" ||
         o->mode == "playing" || o->mode == "idle";
}

// --- The page cache ---

// Reads the whole file, so that every page of it is in the page cache.
void ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  std::vector<char> block(1 << 20);
  while (::read(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// Drops the file's pages from the page cache: the next read comes from the disk.
void Evict(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// --- Processes, threads, memory ---

struct ThreadTime {
  std::string name;
  double seconds = 0;
};

double ClockTicks() { return static_cast<double>(::sysconf(_SC_CLK_TCK)); }

// utime + stime of a /proc stat line, in seconds; the name (comm) too.
bool ReadStat(const std::string& stat_path, ThreadTime* out, int* parent = nullptr) {
  std::ifstream in(stat_path);
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  out->name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  std::string field;
  while (rest >> field) fields.push_back(field);
  // Fields after the name start at the state (field 3): ppid is field 4, utime 14, stime 15.
  if (fields.size() < 13) return false;
  if (parent != nullptr) *parent = std::atoi(fields[1].c_str());
  out->seconds = (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / ClockTicks();
  return true;
}

std::map<int, ThreadTime> ThreadTimes() {
  std::map<int, ThreadTime> times;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/self/task", error)) {
    ThreadTime t;
    if (ReadStat(entry.path().string() + "/stat", &t)) times[std::atoi(entry.path().filename().c_str())] = t;
  }
  return times;
}

// Every process below this one (the web engine's processes of the map window), by pid.
std::vector<int> Descendants() {
  std::map<int, int> parent_of;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    ThreadTime t;
    int parent = 0;
    if (ReadStat(entry.path().string() + "/stat", &t, &parent)) parent_of[std::atoi(name.c_str())] = parent;
  }
  std::vector<int> found = {static_cast<int>(::getpid())};
  for (std::size_t i = 0; i < found.size(); ++i)
    for (const auto& [pid, parent] : parent_of)
      if (parent == found[i]) found.push_back(pid);
  found.erase(found.begin());
  return found;
}

// Processor seconds of the descendants; the set is taken once so that both readings sum the same processes.
double DescendantSeconds(const std::vector<int>& pids) {
  double total = 0;
  for (int pid : pids) {
    ThreadTime t;
    if (ReadStat("/proc/" + std::to_string(pid) + "/stat", &t)) total += t.seconds;
  }
  return total;
}

double ProcessSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A "VmRSS:"-like line of a status file, in MB.
double StatusMegabytes(const std::string& status_path, const char* key) {
  std::ifstream in(status_path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
  return 0;
}

double DescendantsRssMegabytes() {
  double total = 0;
  for (int pid : Descendants()) total += StatusMegabytes("/proc/" + std::to_string(pid) + "/status", "VmRSS:");
  return total;
}

// --- The first decoded picture of a player ---

class FirstPictureWatch {
 public:
  FirstPictureWatch(libvlc_media_player_t* player, int own_stream)
      : events_(libvlc_media_player_event_manager(player)), own_stream_(own_stream) {
    libvlc_event_attach(events_, libvlc_MediaPlayerVout, &OnEvent, this);
    libvlc_event_attach(events_, libvlc_MediaPlayerESSelected, &OnEvent, this);
  }
  ~FirstPictureWatch() {
    libvlc_event_detach(events_, libvlc_MediaPlayerVout, &OnEvent, this);
    libvlc_event_detach(events_, libvlc_MediaPlayerESSelected, &OnEvent, this);
  }
  FirstPictureWatch(const FirstPictureWatch&) = delete;
  FirstPictureWatch& operator=(const FirstPictureWatch&) = delete;

  void Arm(Clock::time_point start) {
    start_ns_ = start.time_since_epoch().count();
    output_ns_ = -1;
    own_stream_ns_ = -1;
    early_ns_ = -1;
  }
  bool Seen() const { return output_ns_ >= 0; }
  double Ms() const { return static_cast<double>(output_ns_ - start_ns_) / 1e6; }
  // An output appeared before this player's own stream was selected (it showed the other camera's picture).
  bool Early() const { return early_ns_ >= 0; }

 private:
  static void OnEvent(const libvlc_event_t* event, void* self) {
    auto* watch = static_cast<FirstPictureWatch*>(self);
    const std::int64_t now = Clock::now().time_since_epoch().count();
    std::int64_t unset = -1;
    if (event->type == libvlc_MediaPlayerESSelected && event->u.media_player_es_changed.i_type == libvlc_track_video &&
        event->u.media_player_es_changed.i_id == watch->own_stream_)
      watch->own_stream_ns_.compare_exchange_strong(unset, now);
    if (event->type != libvlc_MediaPlayerVout || event->u.media_player_vout.new_count <= 0) return;
    // The rear player decodes the front stream until its own is selected: an output made before that shows the
    // wrong camera and is only noted. The front stream is the default one.
    if (watch->own_stream_ == tarvix::kChannelStreamId[0] || watch->own_stream_ns_ >= 0) {
      watch->output_ns_.compare_exchange_strong(unset, now);
    } else {
      watch->early_ns_.compare_exchange_strong(unset, now);
    }
  }

  libvlc_event_manager_t* events_;
  const int own_stream_;
  std::atomic<std::int64_t> start_ns_{0};
  std::atomic<std::int64_t> output_ns_{-1};
  std::atomic<std::int64_t> own_stream_ns_{-1};
  std::atomic<std::int64_t> early_ns_{-1};
};

// --- Two bare media-library players ---

class BarePlayer {
 public:
  BarePlayer(int channel, std::uint32_t x_window, const Options& options) : channel_(channel) {
    const std::vector<const char*> program_options = tarvix::PlayerInstanceOptions(channel, false, true);
    std::vector<std::string> args(program_options.begin(), program_options.end());
    args.insert(args.end(), options.vlc_options.begin(), options.vlc_options.end());
    if (options.xid_option) args.push_back("--drawable-xid=" + std::to_string(x_window));
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    instance_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (instance_ == nullptr) return;
    player_ = libvlc_media_player_new(instance_);
    if (!options.xid_option) libvlc_media_player_set_xwindow(player_, x_window);
    if (channel == 1) {
      libvlc_event_attach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerESAdded, &OnEsAdded, this);
      selector_ = std::thread([this] { SelectRearStream(); });
    }
  }
  ~BarePlayer() {
    if (player_ != nullptr) libvlc_media_player_stop(player_);
    if (selector_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
      }
      wake_.notify_all();
      selector_.join();
      libvlc_event_detach(libvlc_media_player_event_manager(player_), libvlc_MediaPlayerESAdded, &OnEsAdded, this);
    }
    if (player_ != nullptr) libvlc_media_player_release(player_);
    if (instance_ != nullptr) libvlc_release(instance_);
  }
  BarePlayer(const BarePlayer&) = delete;
  BarePlayer& operator=(const BarePlayer&) = delete;

  libvlc_media_player_t* Native() const { return player_; }
  bool Ok() const { return player_ != nullptr; }

  void Open(const std::string& path) {
    libvlc_media_t* media = libvlc_media_new_path(instance_, path.c_str());
    libvlc_media_player_set_media(player_, media);
    libvlc_media_release(media);
    libvlc_media_player_play(player_);
  }
  void Stop() { libvlc_media_player_stop(player_); }
  void Pause() { libvlc_media_player_set_pause(player_, 1); }
  int State() const { return static_cast<int>(libvlc_media_player_get_state(player_)); }

 private:
  static void OnEsAdded(const libvlc_event_t* event, void* self) {
    if (event->u.media_player_es_changed.i_type != libvlc_track_video) return;
    auto* player = static_cast<BarePlayer*>(self);
    {
      std::lock_guard<std::mutex> lock(player->mutex_);
      player->select_ = true;
    }
    player->wake_.notify_all();
  }
  // Off the library's event thread: selecting a track from there hangs the player.
  void SelectRearStream() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return select_ || quit_; });
      if (quit_) return;
      select_ = false;
      lock.unlock();
      const int wanted = tarvix::kChannelStreamId[channel_];
      if (libvlc_video_get_track(player_) != wanted) {
        libvlc_video_set_track(player_, -1);
        libvlc_video_set_track(player_, wanted);
      }
      lock.lock();
    }
  }

  const int channel_;
  libvlc_instance_t* instance_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool select_ = false;
  bool quit_ = false;
  std::thread selector_;
};

// --- The GUI thread's longest stall: the largest gap between ticks of a 10 ms timer ---

// Also the GUI thread's own processor time within each gap: on a loaded machine a long gap with little processor
// time is the thread waiting for a core (or for a lock), not working.
class StallMeter : public wxTimer {
 public:
  void Begin() {
    largest_ms_ = largest_busy_ms_ = 0;
    last_ = Clock::now();
    last_cpu_ms_ = ThreadCpuMs();
    Start(10);
  }
  void End() {
    Notify();
    Stop();
  }
  double LargestGapMs() const { return largest_ms_; }
  double LargestBusyMs() const { return largest_busy_ms_; }
  void Notify() override {
    const Clock::time_point now = Clock::now();
    const double cpu_ms = ThreadCpuMs();
    largest_ms_ = std::max(largest_ms_, MsBetween(last_, now));
    largest_busy_ms_ = std::max(largest_busy_ms_, cpu_ms - last_cpu_ms_);
    last_ = now;
    last_cpu_ms_ = cpu_ms;
  }

 private:
  static double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }
  Clock::time_point last_;
  double last_cpu_ms_ = 0;
  double largest_ms_ = 0;
  double largest_busy_ms_ = 0;
};

// --- A sequence of steps run from the event loop, which keeps running (and sleeping) in between ---

class Script : public wxTimer {
 public:
  // Runs `action` as the next step.
  void Do(std::function<void()> action) { steps_.push_back({std::move(action), nullptr, 0, 0, ""}); }
  // Waits until `ready`, checking every `poll_ms`; after `timeout_s` the script fails with `what`.
  void WaitFor(std::string what, std::function<bool()> ready, double timeout_s, int poll_ms = 10) {
    steps_.push_back({nullptr, std::move(ready), timeout_s, poll_ms, std::move(what)});
  }
  void Sleep(double seconds) {
    auto until = std::make_shared<Clock::time_point>();
    Do([until, seconds] {
      *until = Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
    });
    WaitFor("sleep", [until] { return Clock::now() >= *until; }, seconds + 60,
            std::max(1, static_cast<int>(seconds * 1000)));
  }
  void Run(std::function<void(bool ok)> finished) {
    finished_ = std::move(finished);
    Advance();
  }

  void Notify() override { Advance(); }

 private:
  struct Step {
    std::function<void()> action;
    std::function<bool()> ready;
    double timeout_s;
    int poll_ms;
    std::string what;
  };

  void Advance() {
    while (!steps_.empty()) {
      Step& step = steps_.front();
      if (step.action) {
        auto action = std::move(step.action);
        steps_.pop_front();
        action();
        continue;
      }
      if (!waiting_) {
        waiting_ = true;
        wait_start_ = Clock::now();
      }
      if (!step.ready()) {
        if (MsBetween(wait_start_, Clock::now()) > step.timeout_s * 1000) {
          std::fprintf(stderr, "bench-open: gave up waiting for %s\n", step.what.c_str());
          steps_.clear();
          return finished_(false);
        }
        StartOnce(step.poll_ms);
        return;
      }
      waiting_ = false;
      steps_.pop_front();
    }
    finished_(true);
  }

  std::deque<Step> steps_;
  bool waiting_ = false;
  Clock::time_point wait_start_;
  std::function<void(bool)> finished_;
};

// --- The application ---

int g_result = 1;  // the application object is gone when the toolkit returns

// The program's start-up without a folder browser (a second card would otherwise ask for a choice).
class BenchApp : public TarvixApp {
 public:
  explicit BenchApp(Options options) : options_(std::move(options)) {}

  bool OnInit() override {
    // The bare players' own figures are taken without the program in the process.
    const bool program = !options_.bare || options_.mode == "open";
    if (program && !TarvixApp::OnInit()) return false;
    if (!program) wxInitAllImageHandlers();
    CallAfter([this] { Begin(); });
    return true;
  }
  int OnExit() override { return main_window.frame != nullptr ? TarvixApp::OnExit() : wxApp::OnExit(); }

 protected:
  std::optional<std::string> BrowseForCardFolder() override { return std::nullopt; }

 private:
  // What one open measured.
  struct OpenRun {
    double first_pictures_ms = 0;  // both panes
    double front_ms = 0, rear_ms = 0;
    double stall_ms = 0;
    double busy_ms = 0;       // the GUI thread's processor time in its busiest gap
    double call_ms = 0;       // the open command itself, on the GUI thread
    double telemetry_ms = 0;  // the telemetry shown (program only)
    bool early = false;
  };

  wxMainFrame& Frame() { return *main_window.frame; }
  libvlc_media_player_t* ProgramPlayer(int channel) {
    // The channel's player that shows now (the other one prepares the next recording).
    auto* wrapper =
        dynamic_cast<tarvix::VLCWrapper*>(&static_cast<tarvix::PairedPlayer&>(Frame().Player(channel)).Shown());
    return wrapper != nullptr ? wrapper->NativePlayer() : nullptr;
  }
  std::string RecordingName() const { return fs::path(options_.recording).filename().string(); }
  std::string RecordingFolder() const { return fs::path(options_.recording).parent_path().string(); }

  void Begin() {
    if (main_window.frame != nullptr) Frame().SetFolder(wxString::FromUTF8(RecordingFolder()));
    if (main_window.frame != nullptr && options_.mode != "idle") {
      program_watch_[0] = std::make_unique<FirstPictureWatch>(ProgramPlayer(0), tarvix::kChannelStreamId[0]);
      program_watch_[1] = std::make_unique<FirstPictureWatch>(ProgramPlayer(1), tarvix::kChannelStreamId[1]);
    }
    if (options_.mode == "open" || options_.bare) MakeBareFrame();
    if (options_.mode == "open") ScriptOpen();
    else if (options_.mode == "list") ScriptList();
    else if (options_.mode == "advances") ScriptAdvances();
    else if (options_.mode == "memory") ScriptMemory();
    else if (options_.mode == "paused" || options_.mode == "stopped" || options_.mode == "playing") ScriptQuiet();
    else ScriptIdle();
    script_.Run([this](bool ok) { Finish(ok); });
  }

  // A borderless window over the program's main window with two panes where the program has its panes (where the
  // skin puts them when the program is not running in this process).
  void MakeBareFrame() {
    wxRect main_rect(wxPoint(0, 0), wxSize(964, 768));
    wxRect pane_rects[2] = {wxRect(3, 46, 640, 360), wxRect(646, 79, 315, 235)};
    if (main_window.frame != nullptr) {
      main_rect = Frame().GetScreenRect();
      pane_rects[0] = main_window.videoplayer0->GetRect();
      pane_rects[1] = main_window.videoplayer1->GetRect();
    } else {
      main_rect = main_rect.CentreIn(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    }
    bare_frame_ = new wxFrame(nullptr, wxID_ANY, "bench-open bare players", main_rect.GetPosition(),
                              main_rect.GetSize(), wxNO_BORDER);
    bare_frame_->SetBackgroundColour(*wxBLACK);
    bare_frame_->Show();
    bare_frame_->SetSize(main_rect);
    for (int channel = 0; channel < 2; ++channel) {
      auto* pane = new wxWindow(bare_frame_, wxID_ANY, pane_rects[channel].GetPosition(), pane_rects[channel].GetSize());
      pane->SetBackgroundColour(*wxBLACK);
      bare_[channel] = std::make_unique<BarePlayer>(channel, tarvix::NativeVideoWindow(*pane), options_);
      if (!bare_[channel]->Ok()) {
        std::fprintf(stderr, "bench-open: the media library did not start with these options\n");
        std::exit(1);
      }
      bare_watch_[channel] =
          std::make_unique<FirstPictureWatch>(bare_[channel]->Native(), tarvix::kChannelStreamId[channel]);
    }
    bare_frame_->Lower();
  }

  void PrepareCache() {
    if (options_.cold) Evict(options_.recording);
    else ReadWhole(options_.recording);
  }

  bool BothPictures(std::unique_ptr<FirstPictureWatch>* watch) { return watch[0]->Seen() && watch[1]->Seen(); }

  void ProgramOpen() { Frame().OpenRecording(wxString::FromUTF8(options_.recording), wxString::FromUTF8(RecordingName())); }
  void ProgramStop() { Frame().Execute(tarvix::MainCommand::kStop); }
  void BareOpen() {
    for (auto& player : bare_) player->Open(options_.recording);
  }
  void BareStop() {
    for (auto& player : bare_) player->Stop();
  }

  // One timed open, of the program (bare false) or of the bare players, appended to `runs`.
  void ScriptOneOpen(bool bare, std::vector<OpenRun>* runs) {
    auto run = std::make_shared<OpenRun>();
    auto start = std::make_shared<Clock::time_point>();
    auto telemetry_seen = std::make_shared<Clock::time_point>();
    std::unique_ptr<FirstPictureWatch>* watch = bare ? bare_watch_ : program_watch_;
    script_.Do([this, bare] {
      if (bare) bare_frame_->Raise();
      else bare_frame_->Lower();
      PrepareCache();
    });
    script_.Sleep(0.5);
    script_.Do([this, bare, run, start, watch] {
      stall_.Begin();
      *start = Clock::now();
      watch[0]->Arm(*start);
      watch[1]->Arm(*start);
      if (bare) BareOpen();
      else ProgramOpen();
      run->call_ms = MsBetween(*start, Clock::now());
    });
    // The program shows the telemetry when its background read is done, before or after the pictures.
    auto telemetry_shown = std::make_shared<bool>(bare);
    script_.WaitFor(
        "the first pictures and the telemetry",
        [this, watch, telemetry_seen, telemetry_shown] {
          if (!*telemetry_shown && Frame().ShownState().telemetry_status == tarvix::TelemetryStatus::kLoaded) {
            *telemetry_seen = Clock::now();
            *telemetry_shown = true;
          }
          return *telemetry_shown && BothPictures(watch);
        },
        300, 2);
    // The GUI thread's work right after the pictures (and the telemetry) appeared counts too.
    script_.Sleep(0.3);
    script_.Do([this, bare, run, start, watch, telemetry_seen, runs] {
      stall_.End();
      run->stall_ms = stall_.LargestGapMs();
      run->busy_ms = stall_.LargestBusyMs();
      run->front_ms = watch[0]->Ms();
      run->rear_ms = watch[1]->Ms();
      run->first_pictures_ms = std::max(run->front_ms, run->rear_ms);
      run->early = watch[1]->Early();
      if (!bare) run->telemetry_ms = MsBetween(*start, *telemetry_seen);
      runs->push_back(*run);
      if (bare) BareStop();
      else ProgramStop();
    });
    script_.Sleep(0.5);
  }

  // The All list of a card (the "recording" argument is the card's folder): from the button's command until the
  // rows are on screen, the GUI thread's longest stall meanwhile, and `find CARD -type f | sort` on the same card.
  void ScriptList() {
    Frame().SetCardRoot(wxString::FromUTF8(options_.recording));
    auto list_ms = std::make_shared<std::vector<double>>();
    auto stall_ms = std::make_shared<std::vector<double>>();
    auto find_ms = std::make_shared<std::vector<double>>();
    auto busy_ms = std::make_shared<std::vector<double>>();
    for (int i = 0; i <= options_.runs; ++i) {
      auto start = std::make_shared<Clock::time_point>();
      auto shown = std::make_shared<Clock::time_point>();
      auto revision = std::make_shared<std::uint64_t>();
      // Whatever the previous list opened is stopped first, and the window has drawn that before the list starts.
      script_.Do([this] { Frame().Execute(tarvix::MainCommand::kStop); });
      script_.Sleep(0.5);
      script_.Do([this, start, revision] {
        *revision = Frame().ShownState().list_revision;
        stall_.Begin();
        *start = Clock::now();
        Frame().Execute(tarvix::MainCommand::kAllFiles);
      });
      script_.WaitFor("the rows", [this, revision, shown] {
        if (Frame().ShownState().list_revision == *revision) return false;
        *shown = Clock::now();
        return true;
      }, 300, 2);
      script_.Sleep(0.3);
      script_.Do([this, i, start, shown, list_ms, stall_ms, find_ms, busy_ms] {
        stall_.End();
        if (i == 0) return;  // the first, not counted, reads the card into the page cache
        list_ms->push_back(MsBetween(*start, *shown));
        stall_ms->push_back(stall_.LargestGapMs());
        busy_ms->push_back(stall_.LargestBusyMs());
        const Clock::time_point find_start = Clock::now();
        const std::string command = "find '" + options_.recording + "' -type f | sort > /dev/null";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "bench-open: find failed\n");
        find_ms->push_back(MsBetween(find_start, Clock::now()));
      });
    }
    script_.Do([this, list_ms, stall_ms, find_ms, busy_ms] {
      const std::size_t rows = Frame().GetViewer().Recordings().Rows().size();
      const double list = Median(*list_ms), stall = Median(*stall_ms), find = Median(*find_ms);
      std::printf("All list of %zu recordings: rows on screen after %.0f ms, find|sort %.0f ms (%.2fx, target <= 2: "
                  "%s); longest GUI stall %.0f ms (target < 50: %s; the GUI thread's processor time in it %.0f ms); "
                  "medians of %d\n",
                  rows, list, find, list / find, list <= 2 * find ? "met" : "NOT met", stall,
                  stall < 50 ? "met" : "NOT met", Median(*busy_ms), options_.runs);
      std::printf("row list %zu %.1f %.1f %.2f %.1f\n", rows, list, find, list / find, stall);
    });
  }

  // A long session's memory: the event list of a card (the "recording" argument) whose short recordings advance
  // one to the next by themselves; the resident memory is taken 1 s after each recording's pictures appear.
  void ScriptAdvances() {
    Frame().SetCardRoot(wxString::FromUTF8(options_.recording));
    auto samples = std::make_shared<std::vector<double>>();
    auto opens = std::make_shared<std::uint64_t>(0);
    auto sampled_at = std::make_shared<Clock::time_point>(Clock::time_point::max());
    script_.Do([this, opens] {
      *opens = Frame().ShownState().opens;
      Frame().Execute(tarvix::MainCommand::kEvent);
    });
    script_.WaitFor("40 automatic advances", [this, samples, opens, sampled_at] {
      const tarvix::ViewerState state = Frame().ShownState();
      if (state.opens != *opens && state.panes_shown && BothPictures(program_watch_)) {
        *opens = state.opens;
        *sampled_at = Clock::now() + std::chrono::seconds(1);
      }
      if (Clock::now() >= *sampled_at) {
        samples->push_back(StatusMegabytes("/proc/self/status", "VmRSS:"));
        *sampled_at = Clock::time_point::max();
      }
      return samples->size() >= 41;
    }, 900, 20);
    script_.Do([samples] {
      // Over the last 10 advances: from the 30th recording's figure to the 40th (the level reached), and to the
      // highest of the 31st to the 40th (a sample may catch the previous recording's buffers not yet freed).
      const double high = *std::max_element(samples->end() - 10, samples->end());
      const double growth = ((*samples)[40] - (*samples)[30]) / (*samples)[30] * 100;
      const double spread = (high - (*samples)[30]) / (*samples)[30] * 100;
      std::printf("memory over 40 automatic advances: %.1f MB at the first recording, %.1f at the 10th, %.1f at the "
                  "30th, %.1f at the 40th: %+.1f %% over the last 10 (target within 5: %s); highest of the last 10 "
                  "%+.1f %%\n",
                  (*samples)[1], (*samples)[10], (*samples)[30], (*samples)[40], growth,
                  std::abs(growth) <= 5 ? "met" : "NOT met", spread);
      std::printf("row advances %.1f %.1f %.1f %.1f %.1f %.1f\n", (*samples)[1], (*samples)[10], (*samples)[30],
                  (*samples)[40], growth, spread);
    });
  }

  void ScriptOpen() {
    // One open of each first, not counted: the first video output of a process loads and starts the graphics
    // libraries.
    ScriptOneOpen(false, &warm_up_runs_);
    ScriptOneOpen(true, &warm_up_runs_);
    for (int i = 0; i < options_.runs; ++i) {
      // Taking turns, each going first every other run: neither profits from what the other left in memory.
      const bool bare_first = i % 2 == 1;
      ScriptOneOpen(bare_first, bare_first ? &bare_runs_ : &program_runs_);
      ScriptOneOpen(!bare_first, bare_first ? &program_runs_ : &bare_runs_);
    }
    script_.Do([this] { ReportOpen(); });
  }

  void ReportOpen() {
    const double megabytes = static_cast<double>(fs::file_size(options_.recording)) / 1e6;
    const char* cache = options_.cold ? "cold" : "warm";
    std::printf("recording %s, %.0f MB, %s (%s), %d runs each after one not counted\n", RecordingName().c_str(),
                megabytes, cache,
                options_.cold ? "evicted with posix_fadvise(POSIX_FADV_DONTNEED) before each open"
                              : "read whole into the page cache before each open",
                options_.runs);
    std::printf("  %-4s %-11s %8s %8s %8s %9s %9s %9s %10s\n", "run", "who", "front", "rear", "both", "stall",
                "busiest", "open call", "telemetry");
    for (std::size_t i = 0; i < program_runs_.size() && i < bare_runs_.size(); ++i) {
      for (int who = 0; who < 2; ++who) {
        const OpenRun& r = who == 0 ? program_runs_[i] : bare_runs_[i];
        std::printf("  %-4zu %-11s %8.0f %8.0f %8.0f %9.0f %9.1f %9.1f", i + 1, who == 0 ? "tarvix" : "bare libvlc",
                    r.front_ms, r.rear_ms, r.first_pictures_ms, r.stall_ms, r.busy_ms, r.call_ms);
        if (who == 0) std::printf(" %10.0f", r.telemetry_ms);
        if (r.early) std::printf("  (the rear player showed the front stream first)");
        std::printf("\n");
      }
    }
    std::printf("  (ms; stall: longest gap between ticks of a 10 ms timer, from the open command until 300 ms after the "
                "pictures and the telemetry showed; busiest: the GUI thread's processor time in its busiest gap)\n");
    auto median = [](const std::vector<OpenRun>& runs, double OpenRun::*field) {
      std::vector<double> values;
      for (const auto& r : runs) values.push_back(r.*field);
      return Median(values);
    };
    const double program = median(program_runs_, &OpenRun::first_pictures_ms);
    const double bare = median(bare_runs_, &OpenRun::first_pictures_ms);
    const double stall = median(program_runs_, &OpenRun::stall_ms);
    const double bare_stall = median(bare_runs_, &OpenRun::stall_ms);
    const double busy = median(program_runs_, &OpenRun::busy_ms);
    const double telemetry = median(program_runs_, &OpenRun::telemetry_ms);
    const double limit = 1.1 * bare + 50;
    std::printf("  median: tarvix %.0f ms, bare libvlc %.0f ms, ratio %.2f; target <= 1.1 x bare + 50 = %.0f ms: %s\n",
                program, bare, bare > 0 ? program / bare : 0, limit, program <= limit ? "met" : "NOT met");
    std::printf("  median longest GUI stall: tarvix %.0f ms (bare players %.0f ms; tarvix's busiest gap %.1f ms of "
                "processor time); target < 50 ms: %s\n",
                stall, bare_stall, busy, stall < 50 ? "met" : "NOT met");
    std::printf("  median telemetry shown after %.0f ms\n", telemetry);
    // The first open after start-up (the one not counted): against the later ones' median, beside the bare player's
    // own first open (the first video output of a process loads the graphics libraries).
    if (warm_up_runs_.size() == 2 && program > 0 && bare > 0) {
      const double first = warm_up_runs_[0].first_pictures_ms, bare_first = warm_up_runs_[1].first_pictures_ms;
      std::printf("  first open after start-up: tarvix %.0f ms (%.2fx its later opens), bare libvlc %.0f ms (%.2fx its "
                  "later opens)\n",
                  first, first / program, bare_first, bare_first / bare);
      std::printf("row first-open %s %s %.0f %.2f %.0f %.2f\n", RecordingName().c_str(), cache, first, first / program,
                  bare_first, bare_first / bare);
    }
    std::printf("row %s %s %.0f %.0f %.2f %.0f %s %.0f %.0f %.1f %s %.0f\n", RecordingName().c_str(), cache, program,
                bare, bare > 0 ? program / bare : 0, limit, program <= limit ? "met" : "NOT-met", stall, bare_stall,
                busy, stall < 50 ? "met" : "NOT-met", telemetry);
  }

  void ScriptMemory() {
    auto before = std::make_shared<double>();
    script_.Sleep(3);
    script_.Do([this, before] {
      *before = StatusMegabytes("/proc/self/status", "VmRSS:");
      if (options_.bare) BareOpen();
      else ProgramOpen();
    });
    std::unique_ptr<FirstPictureWatch>* watch = options_.bare ? bare_watch_ : program_watch_;
    script_.WaitFor("the first pictures", [this, watch] { return BothPictures(watch); }, 120, 10);
    script_.Sleep(5);
    script_.Do([this, before] {
      const double rss = StatusMegabytes("/proc/self/status", "VmRSS:");
      const double peak = StatusMegabytes("/proc/self/status", "VmHWM:");
      const double children = DescendantsRssMegabytes();
      const char* who = options_.bare ? "two-bare-players" : "tarvix";
      std::printf("memory of %s playing %s for 5 s: VmRSS %.1f MB (%.1f MB before opening), VmHWM %.1f MB; "
                  "child processes (web engine) %.1f MB\n",
                  options_.bare ? "two bare libvlc players" : "the program", RecordingName().c_str(), rss, *before,
                  peak, children);
      std::printf("row memory %s %.1f %.1f %.1f %.1f\n", who, rss, *before, peak, children);
    });
  }

  // Playing for a while, then paused (or stopped, or still playing), then 10 s of processor time.
  void ScriptQuiet() {
    const bool bare = options_.bare;
    std::unique_ptr<FirstPictureWatch>* watch = bare ? bare_watch_ : program_watch_;
    script_.Do([this, bare] {
      if (bare) BareOpen();
      else ProgramOpen();
    });
    script_.WaitFor("the first pictures", [this, watch] { return BothPictures(watch); }, 120, 10);
    script_.Sleep(3);
    if (options_.mode == "playing") return ScriptCpu(std::string(bare ? "bare-" : "") + options_.mode);
    const bool stop = options_.mode == "stopped";
    script_.Do([this, bare, stop] {
      if (bare) {
        for (auto& player : bare_) stop ? player->Stop() : player->Pause();
      } else {
        Frame().Execute(stop ? tarvix::MainCommand::kStop : tarvix::MainCommand::kPlayPause);
      }
    });
    const int wanted = stop ? tarvix::kStateStopped : tarvix::kStatePaused;
    script_.WaitFor(
        "the players to pause or stop",
        [this, bare, wanted] {
          if (bare) return bare_[0]->State() == wanted && bare_[1]->State() == wanted;
          return Frame().Player(0).GetState() == wanted && Frame().Player(1).GetState() == wanted;
        },
        20, 10);
    script_.Sleep(2);
    ScriptCpu(std::string(bare ? "bare-" : "") + options_.mode);
  }

  void ScriptIdle() {
    script_.Sleep(5);
    ScriptCpu("idle");
  }

  // Processor time of this process (per thread) and of its child processes over 10 s of the event loop.
  void ScriptCpu(const std::string& label) {
    struct Reading {
      Clock::time_point wall;
      double process = 0, children = 0;
      std::vector<int> child_pids;
      std::map<int, ThreadTime> threads;
    };
    auto first = std::make_shared<Reading>();
    script_.Do([first] {
      first->child_pids = Descendants();
      first->threads = ThreadTimes();
      first->children = DescendantSeconds(first->child_pids);
      first->process = ProcessSeconds();
      first->wall = Clock::now();
    });
    script_.Sleep(10);
    script_.Do([this, first, label] {
      const double process = ProcessSeconds();
      const double wall_s = MsBetween(first->wall, Clock::now()) / 1000;
      const double children = DescendantSeconds(first->child_pids);
      const auto threads = ThreadTimes();
      const double percent = 100 * (process - first->process) / wall_s;
      const double child_percent = 100 * (children - first->children) / wall_s;
      std::printf("%s: processor time over %.1f s: this process %.2f%% of a core, its child processes (web engine) "
                  "%.2f%%\n",
                  label.c_str(), wall_s, percent, child_percent);
      std::vector<std::pair<double, std::string>> busy;
      const int main_tid = static_cast<int>(::getpid());
      for (const auto& [tid, now] : threads) {
        const auto before = first->threads.find(tid);
        const double used = now.seconds - (before != first->threads.end() ? before->second.seconds : 0);
        std::string name = now.name + (tid == main_tid ? " (GUI thread)" : "") + " [" + std::to_string(tid) + "]";
        if (used > 0) busy.emplace_back(100 * used / wall_s, name);
      }
      std::sort(busy.rbegin(), busy.rend());
      for (const auto& [share, name] : busy) std::printf("  %6.2f%%  %s\n", share, name.c_str());
      std::printf("row cpu %s %.2f %.2f\n", label.c_str(), percent, child_percent);
    });
  }

  void Finish(bool ok) {
    std::fflush(stdout);
    g_result = ok ? 0 : 1;
    for (auto& watch : program_watch_) watch.reset();
    for (auto& watch : bare_watch_) watch.reset();
    for (auto& player : bare_) player.reset();
    if (bare_frame_ != nullptr) bare_frame_->Destroy();
    if (main_window.frame != nullptr) main_window.frame->Destroy();
    ExitMainLoop();
  }

  Options options_;
  Script script_;
  StallMeter stall_;
  std::unique_ptr<FirstPictureWatch> program_watch_[2];
  std::unique_ptr<BarePlayer> bare_[2];
  std::unique_ptr<FirstPictureWatch> bare_watch_[2];
  wxFrame* bare_frame_ = nullptr;
  std::vector<OpenRun> program_runs_;
  std::vector<OpenRun> bare_runs_;
  std::vector<OpenRun> warm_up_runs_;
};

// The program writes its export folders to the desktop and reads its settings from the home folder: a temporary
// home of the tool's own keeps the user's untouched.
fs::path MakeTemporaryHome() {
  char pattern[] = "/tmp/bench-open-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) return {};
  const fs::path home = made;
  fs::create_directories(home / "Desktop");
  fs::create_directories(home / "config");
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  ::setenv("XDG_DESKTOP_DIR", (home / "Desktop").c_str(), 1);
  return home;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: bench-open open RECORDING [--cold] [--runs N]\n"
                 "       bench-open list CARD [--runs N]\n"
                 "       bench-open memory RECORDING [--bare]\n"
                 "       bench-open paused RECORDING [--bare] [--xid-option] [--vlc OPTION]...\n"
                 "       bench-open stopped|playing RECORDING [--bare] [--vlc OPTION]...\n"
                 "       bench-open idle\n");
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // As the program's own start does (BENCH_NO_ARENA_LIMIT=1: not, for a comparison).
  if (!options.bare && !std::getenv("BENCH_NO_ARENA_LIMIT")) tarvix::LimitHeapArenas();
  tarvix::SelectX11BackendUnlessChosen();
  tarvix::KeepToolkitFromOpenGlUnlessChosen();
  tarvix::EnableX11Threads();
  const fs::path home = MakeTemporaryHome();
  auto* app = new BenchApp(options);
  wxApp::SetInstance(app);
  int toolkit_argc = 1;
  char* toolkit_argv[] = {argv[0], nullptr};
  const int exit_code = wxEntry(toolkit_argc, toolkit_argv);
  std::error_code error;
  if (!home.empty()) fs::remove_all(home, error);
  return exit_code != 0 ? exit_code : g_result;
}
