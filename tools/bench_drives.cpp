// Benchmark: grouping a card's recordings into drives against filling the All list of the same card, warm and with
// the recordings' data evicted from the page cache; and finding the incidents of 100 one-minute recordings against
// reading their telemetry. Prints figures and ratios.
// Usage: bench-drives [recordings (10000)] [runs (5)] [detection recordings (100)]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drive/card_drives.h"
#include "drive/drive_track.h"
#include "incident/incident.h"
#include "library/file_list.h"
#include "library/folder_walk.h"
#include "recording_kit/drive_card.h"
#include "recording_kit/ts_builder.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using tarvix::kit::Bytes;

constexpr std::uint64_t kRecordingBytes = 60ull * 1024 * 1024;  // a one-minute recording of the camera
constexpr std::size_t kEndBytes = 64 * 1024;                    // what each end of a bench file really holds

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// `bytes` of a stream whose pictures carry time stamps from `first_second` on, 40 ms apart.
Bytes StreamPiece(double first_second, std::size_t bytes) {
  Bytes out;
  tarvix::kit::TsWriter writer(&out);
  writer.WriteSection(0, tarvix::kit::MakePatSection({{1, 0x100}}));
  writer.WriteSection(0x100, tarvix::kit::MakePmtSection(1, 0x101, {{0x1B, 0x101, {}}}));
  for (int frame = 0; out.size() < bytes; ++frame) {
    const auto pts = static_cast<std::uint64_t>((first_second + frame * 0.04) * 90000);
    writer.WritePes(0x101, tarvix::kit::MakePesPacket(0xE0, pts, Bytes(3000, 0x11), 0, true));
  }
  out.resize(bytes / 188 * 188);
  return out;
}

// A recording of the camera's size whose two ends hold real packets one minute apart; the middle, never read by
// the length, is a hole in the file so that the card fits on any disk.
void WriteRecording(const fs::path& path, const Bytes& head, const Bytes& tail) {
  fs::create_directories(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const std::uint64_t tail_at = (kRecordingBytes - tail.size()) / 188 * 188;
  bool ok = ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
  ok = ok && ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(tail_at)) == static_cast<ssize_t>(tail.size());
  if (!ok) std::perror("pwrite");
  ::close(fd);
}

// Drives of 30 one-minute recordings 10 minutes apart, one event recording in every drive and one parking
// recording between drives, in daily date folders. The names of a drive's recordings lie a minute apart, or with
// `late_names` a minute and a second (a camera whose clock runs on while it starts the next file): grouping then
// needs every length.
void MakeCard(const fs::path& root, int recordings, bool late_names) {
  const Bytes head = StreamPiece(10.0, kEndBytes), tail = StreamPiece(69.96 - 40 * 0.04, kEndBytes);
  long second = 0;
  for (int i = 0; i < recordings; ++i) {
    if (i % 30 == 0 && i > 0) second += 600;
    const long day = 1 + second / 86400, hour = second / 3600 % 24, min = second / 60 % 60, sec = second % 60;
    char time[64], date_folder[64];
    std::snprintf(time, sizeof time, "15_%02ld_%02ld_%02ld_%02ld_%02ld.ts", 5 + (day - 1) / 28, 1 + (day - 1) % 28,
                  hour, min, sec);
    std::snprintf(date_folder, sizeof date_folder, "2015%02ld%02ld_001", 5 + (day - 1) / 28, 1 + (day - 1) % 28);
    fs::path file;
    if (i % 30 == 15) file = root / "Event" / (std::string("Event_") + time);
    else if (i % 30 == 29) file = root / "Parking" / (std::string("Parking_") + time);
    else file = root / "Rec" / date_folder / (std::string("Rec_") + time);
    WriteRecording(file, head, tail);
    second += late_names ? 61 : 60;
  }
}

// Drops the recordings' data from the page cache (not the folders': the list reads only those).
void EvictRecordings(const fs::path& root) {
  for (const std::string& path : tarvix::FilesBelow(root.string(), tarvix::HiddenFiles::Included)) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

template <typename F>
double Time(F&& f) {
  const auto start = Clock::now();
  f();
  return Milliseconds(Clock::now() - start);
}

void BenchGrouping(const fs::path& root, int recordings, int runs, bool late_names) {
  MakeCard(root, recordings, late_names);
  std::size_t rows = 0, drives = 0;
  const auto fill = [&] { rows = tarvix::FillAllList(root.string()).rows.size(); };
  const auto group = [&] { drives = tarvix::ReadCardDrives(root.string()).drives.size(); };
  fill();
  group();
  std::vector<double> fill_warm, group_warm, fill_cold, group_cold;
  for (int run = 0; run < runs; ++run) {
    fill_warm.push_back(Time(fill));
    group_warm.push_back(Time(group));
    EvictRecordings(root);
    fill_cold.push_back(Time(fill));
    EvictRecordings(root);
    group_cold.push_back(Time(group));
  }
  std::printf("card: %d recordings (%zu rows in the All list), %zu drives, names %s apart\n", recordings, rows, drives,
              late_names ? "61 s (every length decides)" : "60 s (the drives' last lengths decide)");
  std::printf("warm: All list %8.1f ms, drives %8.1f ms, ratio %5.2f (median of %d)\n", Median(fill_warm),
              Median(group_warm), Median(group_warm) / Median(fill_warm), runs);
  std::printf("cold: All list %8.1f ms, drives %8.1f ms, ratio %5.2f (recordings' data evicted; target <= 2)\n",
              Median(fill_cold), Median(group_cold), Median(group_cold) / Median(fill_cold));
}

void BenchDetection(const fs::path& root, int recordings) {
  tarvix::kit::DriveCardOptions card;
  tarvix::kit::CardDrive drive;
  drive.recordings = recordings;
  for (int minute = 0; minute < recordings; minute += 7)
    drive.scenario.events.push_back({tarvix::kit::ScenarioEventKind::kHardBrake, minute * 60.0 + 20});
  card.drives.push_back(drive);
  std::string error;
  if (!tarvix::kit::MakeDriveCard(root.string(), card, &error)) {
    std::fprintf(stderr, "bench-drives: %s\n", error.c_str());
    return;
  }
  tarvix::DriveGrouping grouping = tarvix::ReadCardDrives(root.string());
  if (grouping.drives.empty()) return;
  tarvix::Drive& whole = grouping.drives.front();
  std::vector<tarvix::DriveSample> track;
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO), null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDERR_FILENO);  // the reader names every file it opens
  const double read_ms = Time([&] { track = tarvix::ReadDriveTrack(whole); });
  ::dup2(saved, STDERR_FILENO);
  ::close(null);
  ::close(saved);
  std::vector<tarvix::Incident> incidents;
  const double detect_ms = Time([&] { incidents = tarvix::DetectIncidents(whole, track, tarvix::IncidentThresholds{}); });
  const double figures_ms = Time([&] { (void)tarvix::MeasureDrive(whole, track); });
  std::printf("detection: %zu recordings, %zu samples: reading the telemetry %8.1f ms, finding %zu incidents %6.1f ms"
              " (ratio %.3f), the figures %5.1f ms\n",
              whole.parts.size(), track.size(), read_ms, incidents.size(), detect_ms, detect_ms / read_ms,
              figures_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int recordings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const int detection = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
  std::string pattern = (fs::temp_directory_path() / "tarvix-bench-drives-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  BenchGrouping(fs::path(pattern) / "CARD", recordings, runs, false);
  BenchGrouping(fs::path(pattern) / "LATE", recordings, runs, true);
  BenchDetection(fs::path(pattern) / "DRIVE", detection);
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return 0;
}
