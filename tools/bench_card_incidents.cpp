// Benchmark: the window's background search for a card's incidents (its drives grouped, every recording's
// telemetry read, the incidents found) against reading the telemetry of the same recordings one after another,
// on a card of one-minute maker recordings, warm and with the recordings' data evicted from the page cache; and what
// the user may feel of it: the read a recording's open makes (its telemetry, cold) while the search runs beside it
// (on a thread at the lowest disk and processor priority, as the window runs it) against the same read alone.
// Prints figures and ratios.
// Usage: bench-card-incidents [recordings (100)] [runs (5)]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "drive/card_drives.h"
#include "incident/card_incident_scan.h"
#include "incident/card_incidents.h"
#include "library/folder_walk.h"
#include "recording_kit/drive_card.h"
#include "telemetry/telemetry_reader.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename F>
double Time(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Drives of up to 30 recordings, 10 minutes apart, each with a brake, a jolt and a camera event.
bool MakeCard(const fs::path& root, int recordings) {
  tarvix::kit::DriveCardOptions card;
  for (int left = recordings; left > 0; left -= 30) {
    tarvix::kit::CardDrive drive;
    drive.recordings = std::min(left, 30);
    drive.scenario.events = {{tarvix::kit::ScenarioEventKind::kHardBrake, 30},
                             {tarvix::kit::ScenarioEventKind::kJolt, 100}};
    drive.camera_events = {45};
    card.drives.push_back(drive);
  }
  std::string error;
  if (tarvix::kit::MakeDriveCard(root.string(), card, &error)) return true;
  std::fprintf(stderr, "bench-card-incidents: %s\n", error.c_str());
  return false;
}

void Evict(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// The telemetry reader names every file it opens on standard error; kept off it while timing.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

}  // namespace

int main(int argc, char** argv) {
  const int recordings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::string folder = (fs::temp_directory_path() / "tarvix-bench-incidents-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path root = fs::path(folder) / "CARD";
  if (!MakeCard(root, recordings)) return 1;
  std::vector<std::string> files;
  for (const tarvix::CardRecording& r : tarvix::ReadCardRecordings(root.string())) files.push_back(r.path);

  std::size_t samples = 0, incidents = 0, drives = 0;
  const auto read = [&] {
    samples = 0;
    for (const std::string& path : files) samples += tarvix::LoadTelemetry(path).gps.size();
  };
  const auto find = [&] {
    const tarvix::CardIncidents found = tarvix::FindCardIncidents(root.string(), tarvix::IncidentThresholds{});
    incidents = found.incidents.size();
    drives = found.drives.size();
  };
  std::vector<double> read_warm, find_warm, read_cold, find_cold;
  {
    const QuietStandardError quiet;
    read();
    find();
    for (int run = 0; run < runs; ++run) {
      read_warm.push_back(Time(read));
      find_warm.push_back(Time(find));
      Evict(files);
      read_cold.push_back(Time(read));
      Evict(files);
      find_cold.push_back(Time(find));
    }
  }
  std::printf("card: %zu recordings of one minute (%zu samples), %zu drives, %zu incidents found\n", files.size(),
              samples, drives, incidents);
  std::printf("warm: reading the telemetry %8.1f ms, finding the incidents %8.1f ms, ratio %5.2f (median of %d)\n",
              Median(read_warm), Median(find_warm), Median(find_warm) / Median(read_warm), runs);
  std::printf("cold: reading the telemetry %8.1f ms, finding the incidents %8.1f ms, ratio %5.2f (data evicted)\n",
              Median(read_cold), Median(find_cold), Median(find_cold) / Median(read_cold));

  // A recording opened while the window's search runs beside it: the oldest, which the search reads last.
  std::vector<double> fill_alone, fill_beside;
  {
    const QuietStandardError quiet;
    const std::string opened = files.front();
    const auto fill = [&] { (void)tarvix::LoadTelemetry(opened); };
    for (int run = 0; run < runs; ++run) {
      Evict(files);
      fill_alone.push_back(Time(fill));
      Evict(files);
      tarvix::CardIncidentScan scan;
      std::atomic<bool> done{false};
      scan.Start(root.string(), tarvix::IncidentThresholds{}, [&](std::shared_ptr<const tarvix::CardIncidents> found) {
        if (found->complete) done = true;
      });
      fill_beside.push_back(Time(fill));
      while (!done) std::this_thread::yield();
    }
  }
  std::printf("a recording's open: alone %8.1f ms, while the search runs %8.1f ms, ratio %5.2f (data evicted)\n",
              Median(fill_alone), Median(fill_beside), Median(fill_beside) / Median(fill_alone));
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
