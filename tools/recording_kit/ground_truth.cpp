/*
 * Saves a recording's truth as text and loads it again with the same numbers. The column header
 * line divides the two halves: key and value lines before it, one row per sample after it. Writer
 * and reader share that line and the column order, so both must change together.
 */
#include "recording_kit/ground_truth.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace tarvix::kit {
namespace {

// The reader looks for exactly this text, so any change to it makes existing truth files
// unreadable.
constexpr const char* kHeader =
    "index,latitude,latitude_hemisphere,longitude,longitude_hemisphere,speed_knots,a0,a1,a2";

// Seventeen significant digits are enough for a double to read back unchanged; 0.1 becomes
// 0.10000000000000001.
std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

// Empty fields in the middle are kept, but one after a final comma is dropped: "a,,b" gives three
// fields, "a," gives one.
std::vector<std::string> SplitTruthFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

bool WriteGroundTruth(const std::string& path, const GroundTruth& truth) {
  std::ofstream out(path, std::ios::binary);
  out << "seconds," << Exact(truth.seconds) << "\n"
      << "telemetry_pid," << truth.telemetry_pid << "\n"
      << "samples," << truth.samples.size() << "\n"
      << "written_packets," << truth.written_packets << "\n"
      << "odd_packets," << truth.odd_packets << "\n"
      << "lost_samples," << truth.lost_samples << "\n"
      << kHeader << "\n";
  for (std::size_t i = 0; i < truth.samples.size(); ++i) {
    const GpsRecord& gps = truth.samples[i].gps;
    const GSensorRecord& g = truth.samples[i].gsensor;
    // A sample without a fix has zero bytes as its hemisphere letters; they are written as they
    // are and read back as zero.
    out << i << ',' << Exact(gps.latitude) << ',' << gps.latitude_hemisphere << ',' << Exact(gps.longitude) << ','
        << gps.longitude_hemisphere << ',' << Exact(gps.speed_knots) << ',' << Exact(g.a0) << ',' << Exact(g.a1)
        << ',' << Exact(g.a2) << "\n";
  }
  // A failed open shows up here too, since writes to a failed stream do nothing.
  return static_cast<bool>(out);
}

// `*truth` is replaced only on success; after a failure it keeps its old contents.
bool ReadGroundTruth(const std::string& path, GroundTruth* truth) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  GroundTruth result;
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line) && line != kHeader) {
    const auto fields = SplitTruthFields(line);
    if (fields.size() == 2) values[fields[0]] = fields[1];
  }
  // The loop also ends at the end of the file, so this tells a missing header from a found one.
  if (line != kHeader) return false;
  // A missing key or an unreadable number throws, and the one handler below turns either into
  // false.
  try {
    result.seconds = std::stod(values.at("seconds"));
    result.telemetry_pid = static_cast<std::uint16_t>(std::stoul(values.at("telemetry_pid")));
    result.written_packets = std::stoul(values.at("written_packets"));
    result.odd_packets = std::stoul(values.at("odd_packets"));
    result.lost_samples = std::stoul(values.at("lost_samples"));
    while (std::getline(in, line)) {
      const auto f = SplitTruthFields(line);
      if (f.size() != 9) return false;
      TelemetryPacket packet;
      // Fields that the file does not carry come back as zero.
      std::memset(&packet, 0, sizeof packet);
      packet.gps.latitude = std::stod(f[1]);
      packet.gps.latitude_hemisphere = f[2].empty() ? '\0' : f[2][0];
      packet.gps.longitude = std::stod(f[3]);
      packet.gps.longitude_hemisphere = f[4].empty() ? '\0' : f[4][0];
      packet.gps.speed_knots = std::stod(f[5]);
      packet.gsensor.a0 = std::stod(f[6]);
      packet.gsensor.a1 = std::stod(f[7]);
      packet.gsensor.a2 = std::stod(f[8]);
      result.samples.push_back(packet);
    }
    // Catches a file cut off between rows: 39 announced but 38 present is a failure.
    if (result.samples.size() != std::stoul(values.at("samples"))) return false;
  } catch (const std::exception&) {
    return false;
  }
  *truth = std::move(result);
  return true;
}

}  // namespace tarvix::kit
