#pragma once
// The maker's record of what it wrote into a recording, for tests to compare readers against.
//
// A text file: "key,value" lines, then a header line and one CSV row per sample a correct reader
// returns, in stream order. Numbers are written so that they read back exactly.
//   seconds,4
//   telemetry_pid,1013
//   samples,39               (rows below)
//   written_packets,40       (136-byte telemetry packets written, damaged ones included)
//   odd_packets,16           (135- and 137-byte packets, to be skipped)
//   lost_samples,1           (samples spoiled by the requested damage)
//   index,latitude,latitude_hemisphere,longitude,longitude_hemisphere,speed_knots,a0,a1,a2
//   0,3720.6338800000001,N,12706.35988,E,14.2,0.01,-0.002,0.003
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "telemetry/telemetry_records.h"

namespace tarvix::kit {

struct GroundTruth {
  double seconds = 0;
  std::uint16_t telemetry_pid = 0;
  std::size_t written_packets = 0;
  std::size_t odd_packets = 0;
  std::size_t lost_samples = 0;
  std::vector<TelemetryPacket> samples;  // only the fields the viewer uses are kept
};

// The comma-separated fields of one line of a truth file (the maker writes no quoted fields).
std::vector<std::string> SplitTruthFields(const std::string& line);

bool WriteGroundTruth(const std::string& path, const GroundTruth& truth);
bool ReadGroundTruth(const std::string& path, GroundTruth* truth);

}  // namespace tarvix::kit
