/*
 * Builds transport streams in memory from tables, telemetry samples and filler packets. The write
 * methods share one writer that points at the stream's byte buffer, so the order of calls shapes
 * the stream, and saving copies that buffer to a file.
 */
#include "telemetry/synthetic_stream.h"

#include <cstring>

namespace tarvix::test {

// For i = 3 this gives latitude 3723, speed 13 and A1 -0.06. Zeroing first gives the fields not
// set here a known value.
TelemetryPacket NumberedSample(int i) {
  TelemetryPacket packet;
  std::memset(&packet, 0, sizeof packet);
  packet.gsensor.a0 = 0.01 * i;
  packet.gsensor.a1 = -0.02 * i;
  packet.gsensor.a2 = 1.0 + i;
  packet.gps.latitude = 3720.0 + i;
  packet.gps.longitude = 12706.0 + i;
  packet.gps.speed_knots = 10.0 + i;
  packet.gps.latitude_hemisphere = 'N';
  packet.gps.longitude_hemisphere = 'E';
  return packet;
}

void SyntheticStream::WriteTables(bool with_telemetry, std::uint16_t telemetry_pid) {
  writer.WriteSection(0x0000, kit::MakePatSection({{1, kTestPmtPid}}));
  std::vector<kit::PmtStream> streams = {{0x1B, kTestVideoPid, {}}};
  if (with_telemetry) streams.push_back({0x06, telemetry_pid, kit::TelemetryRegistrationDescriptor()});
  writer.WriteSection(kTestPmtPid, kit::MakePmtSection(1, kTestVideoPid, streams));
}

void SyntheticStream::WriteSample(const TelemetryPacket& sample, std::uint64_t pts, std::size_t max_payload,
                                  std::uint16_t pid) {
  // The payload is the struct's own memory, so the layout of TelemetryPacket decides the bytes in
  // the stream.
  kit::Bytes payload(sizeof sample);
  std::memcpy(payload.data(), &sample, sizeof sample);
  writer.WritePes(pid, kit::MakePesPacket(kit::kPrivateStream1, pts, payload), max_payload);
}

void SyntheticStream::WritePrivate(std::size_t payload_size, std::uint64_t pts) {
  // The filler carries no valid sample values, only the requested size.
  writer.WritePes(kTestTelemetryPid, kit::MakePesPacket(kit::kPrivateStream1, pts, kit::Bytes(payload_size, 0xAB)));
}

void SyntheticStream::WriteVideo(std::size_t size, std::uint64_t pts) {
  writer.WritePes(kTestVideoPid, kit::MakePesPacket(0xE0, pts, kit::Bytes(size, 0x11), 0, true));
}

std::filesystem::path SyntheticStream::Save(const TempDir& dir, const std::string& name) const {
  return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace tarvix::test
