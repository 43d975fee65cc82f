#include "telemetry/telemetry_export.h"

#include <algorithm>

#include <cmath>

#include "telemetry/nmea.h"

namespace tarvix {
namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

std::string EscapeXml(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') escaped += c;
    }
  }
  return escaped;
}

bool IsValidPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
         std::fabs(longitude) <= 180.0;
}

}  // namespace

void WriteTelemetryCsv(std::FILE* out, const TelemetryTrack& track, SampleSpan span) {
  std::fputs("index,latitude,longitude,speed_kmh,gx,gy,gz\n", out);
  const std::size_t end = std::min({span.end, track.gps.size(), track.gsensor.size()});
  for (std::size_t i = span.first; i < end; ++i) {
    const GpsRecord& gps = track.gps[i];
    const GSensorRecord& g = track.gsensor[i];
    std::fprintf(out, "%zu,%.6f,%.6f,%.2f,%.4f,%.4f,%.4f\n", i, NmeaToDegrees(SignedLatitudeNmea(gps)),
                 NmeaToDegrees(SignedLongitudeNmea(gps)), gps.speed_knots * kKmhPerKnot, g.a0, g.a1, g.a2);
  }
}

void WriteTelemetryGpx(std::FILE* out, const TelemetryTrack& track, const std::string& name, SampleSpan span) {
  std::fputs(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tarvix-telemetry\" xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\">\n"
      "  <trk>\n",
      out);
  std::fprintf(out, "    <name>%s</name>\n    <trkseg>\n", EscapeXml(name).c_str());
  const std::size_t end = std::min(span.end, track.gps.size());
  for (std::size_t i = span.first; i < end; ++i) {
    const GpsRecord& gps = track.gps[i];
    const double latitude = NmeaToDegrees(SignedLatitudeNmea(gps));
    const double longitude = NmeaToDegrees(SignedLongitudeNmea(gps));
    if (!IsValidPosition(latitude, longitude)) continue;
    std::fprintf(out, "      <trkpt lat=\"%.6f\" lon=\"%.6f\">", latitude, longitude);
    if (std::isfinite(gps.speed_knots) && gps.speed_knots >= 0)
      std::fprintf(out,
                   "<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>%.2f</gpxtpx:speed>"
                   "</gpxtpx:TrackPointExtension></extensions>",
                   gps.speed_knots * kMetresPerSecondPerKnot);
    std::fputs("</trkpt>\n", out);
  }
  std::fputs("    </trkseg>\n  </trk>\n</gpx>\n", out);
}

}  // namespace tarvix
