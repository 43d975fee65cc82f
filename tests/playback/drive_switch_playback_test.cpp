// A drive of two recordings played by the viewer on four real players (two per camera, in stacked windows), the
// screen read back as it plays: across the switch no black picture shows, the second recording starts at its
// first pictures, and both cameras stay on the same picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/stacked_video_windows.h"
#include "playback/channel_player.h"
#include "playback/player_test_kit.h"
#include "playback/viewer.h"
#include "playback/x_test_window.h"
#include "support/recorded_frames.h"
#include "support/temp_dir.h"
#include "telemetry/maker_recordings.h"

// Last: the X headers' macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarvix {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kSeconds = 2;

// Pixels of a picture, RGB. Black is judged on every fourth pixel of every fourth row; the picture is told by the
// band of its burnt-in text (the recording's label and the frame's number), every pixel of it.
using Sample = std::string;
struct Area {
  int left, top, right, bottom, step;
};
constexpr Area kWhole{0, 0, kWidth, kHeight, 4};
constexpr Area kText{16, 16, 316, 44, 1};

template <typename PixelAt>
Sample SampleOf(const Area& area, PixelAt pixel_at) {
  Sample sample;
  for (int y = area.top; y < area.bottom; y += area.step)
    for (int x = area.left; x < area.right; x += area.step) {
      const unsigned long pixel = pixel_at(x, y);
      sample += static_cast<char>((pixel >> 16) & 0xff);
      sample += static_cast<char>((pixel >> 8) & 0xff);
      sample += static_cast<char>(pixel & 0xff);
    }
  return sample;
}

Sample SampleOf(const Area& area, XImage* image) {
  return SampleOf(area, [image](int x, int y) { return XGetPixel(image, x, y); });
}

Sample SampleOfFrame(const std::string& rgb) {
  return SampleOf(kText, [&rgb](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 3;
    return static_cast<unsigned long>(static_cast<unsigned char>(rgb[at])) << 16 |
           static_cast<unsigned long>(static_cast<unsigned char>(rgb[at + 1])) << 8 |
           static_cast<unsigned char>(rgb[at + 2]);
  });
}

bool IsBlack(const Sample& sample) {
  std::size_t dark = 0;
  for (std::size_t i = 0; i + 2 < sample.size(); i += 3)
    dark += static_cast<unsigned char>(sample[i]) < 24 && static_cast<unsigned char>(sample[i + 1]) < 24 &&
            static_cast<unsigned char>(sample[i + 2]) < 24;
  return dark * 10 > sample.size() / 3 * 9;  // nine tenths of the picture
}

double Distance(const Sample& a, const Sample& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    sum += d * d;
  }
  return sum / static_cast<double>(a.size());
}

// The pictures of one camera across the drive, numbered on from one recording to the next.
class DriveFrames {
 public:
  void Add(const std::filesystem::path& recording, int stream) {
    const test::RecordedFrames frames(recording, stream, kWidth, kHeight);
    for (std::size_t i = 0; i < frames.Count(); ++i) samples_.push_back(SampleOfFrame(frames.Rgb(i)));
    starts_.push_back(samples_.size());
  }
  int Identify(const Sample& shown) const {
    int best = -1;
    double best_distance = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      const double distance = Distance(shown, samples_[i]);
      if (best < 0 || distance < best_distance) {
        best = static_cast<int>(i);
        best_distance = distance;
      }
    }
    return best;
  }
  // Where recording `index` (after the first) starts in the numbering.
  int StartOf(std::size_t index) const { return index == 0 ? 0 : static_cast<int>(starts_[index - 1]); }
  std::size_t Count() const { return samples_.size(); }

 private:
  std::vector<Sample> samples_;
  std::vector<std::size_t> starts_;
};

struct Capture {
  Clock::time_point at;
  Sample front;  // the text band
  Sample rear;
  bool front_black = false;
  bool rear_black = false;
};

// Reads both windows back, one right after the other, until stopped.
class ScreenReader {
 public:
  ScreenReader(std::uint32_t front, std::uint32_t rear) : front_(front), rear_(rear) {
    thread_ = std::thread([this] { Run(); });
  }
  ~ScreenReader() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<Capture> Captures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return captures_;
  }

 private:
  void Run() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    Sample last_front;
    while (!stop_) {
      XImage* front = XGetImage(display, front_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
      XImage* rear = XGetImage(display, rear_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
      if (front != nullptr && rear != nullptr) {
        Capture capture{Clock::now(), SampleOf(kText, front), SampleOf(kText, rear),
                        IsBlack(SampleOf(kWhole, front)), IsBlack(SampleOf(kWhole, rear))};
        if (capture.front != last_front) {
          last_front = capture.front;
          std::lock_guard<std::mutex> lock(mutex_);
          captures_.push_back(std::move(capture));
        }
      }
      if (front != nullptr) XDestroyImage(front);
      if (rear != nullptr) XDestroyImage(rear);
      std::this_thread::sleep_for(2ms);
    }
    XCloseDisplay(display);
  }

  std::uint32_t front_, rear_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Capture> captures_;
  std::thread thread_;
};

TEST(DriveSwitchPlayback, BothCamerasGoOnIntoTheNextRecordingWithoutABlackPicture) {
  test::TempDir dir;
  std::vector<std::filesystem::path> recordings;
  for (const char* label : {"ONE", "TWO"}) {
    recordings.push_back(dir.path() / (std::string("Rec_21_05_15_13_00_0") + (label[0] == 'O' ? "0" : "2") + ".ts"));
    ASSERT_EQ(test::MakeVideo(recordings.back(), kSeconds, label).status, 0);
  }
  DriveFrames front_frames, rear_frames;
  for (const auto& recording : recordings) {
    front_frames.Add(recording, 0);
    rear_frames.Add(recording, 1);
  }
  ASSERT_GT(front_frames.StartOf(1), 10);

  test::XTestWindow front_pane(kWidth, kHeight), rear_pane(kWidth, kHeight, kWidth + 10, 0);
  ASSERT_TRUE(front_pane.IsOpen() && rear_pane.IsOpen());
  StackedVideoWindows front_windows(front_pane.Id(), kWidth, kHeight);
  StackedVideoWindows rear_windows(rear_pane.Id(), kWidth, kHeight);
  Viewer viewer(NewChannelPlayer(0, front_windows.Window(0)), NewChannelPlayer(1, rear_windows.Window(0)));
  viewer.SetSecondPlayers(NewChannelPlayer(0, front_windows.Window(1)), NewChannelPlayer(1, rear_windows.Window(1)),
                          [&](int index) {
                            front_windows.Show(index);
                            rear_windows.Show(index);
                          });
  auto drive = std::make_shared<Drive>();
  drive->start = {2021, 5, 15, 13, 0, 0};
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    DrivePart part;
    part.path = recordings[i].string();
    part.offset_ms = static_cast<std::int64_t>(i) * kSeconds * 1000;
    part.length_ms = kSeconds * 1000;
    drive->parts.push_back(part);
  }

  ScreenReader reader(front_pane.Id(), rear_pane.Id());
  viewer.PlayDrive(drive, 0);
  // The test is the GUI thread: it carries out what the players ask for until the second recording has played
  // for a second.
  Clock::time_point switched{};
  const auto deadline = Clock::now() + 60s;
  while (Clock::now() < deadline) {
    const ViewerState state = viewer.Sync();
    if (state.drive_part == 1 && switched == Clock::time_point{}) switched = Clock::now();
    if (state.drive_part == 1 && viewer.Front().GetTime() > 1000) break;
    std::this_thread::sleep_for(5ms);
  }
  reader.Stop();
  ASSERT_NE(switched, Clock::time_point{}) << "the second recording never played";
  ASSERT_EQ(viewer.Front().GetState(), kStatePlaying);

  const std::vector<Capture> captures = reader.Captures();
  int first_of_second = -1;
  int worst_step_apart = 0;
  bool shown_first = false;
  for (const Capture& capture : captures) {
    // The windows are black before the first pictures.
    if (!shown_first && (capture.front_black || capture.rear_black)) continue;
    shown_first = true;
    const int front = front_frames.Identify(capture.front);
    EXPECT_FALSE(capture.front_black) << "a black front picture";
    EXPECT_FALSE(capture.rear_black) << "a black rear picture";
    const int rear = rear_frames.Identify(capture.rear);
    if (front >= front_frames.StartOf(1) && first_of_second < 0) first_of_second = front - front_frames.StartOf(1);
    worst_step_apart = std::max(worst_step_apart, std::abs(front - rear));
  }
  ASSERT_GE(first_of_second, 0) << "the second recording never showed";
  EXPECT_LE(first_of_second, 2) << "the second recording began at its first pictures";
  // Two players on clocks of their own, read one after the other: three pictures either side.
  EXPECT_LE(worst_step_apart, 3) << "the cameras drifted apart";
}

}  // namespace
}  // namespace tarvix
