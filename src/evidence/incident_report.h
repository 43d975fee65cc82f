#pragma once
// The one-page incident report of an evidence package (PDF, drawn with cairo and pango): the two cameras' pictures
// at the moment, the route around it with a scale bar and a north arrow, speed and G-sensor graphs from 10 s before
// to 10 s after with the moment marked, the times, position and speed, and the hashes of the original recordings.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "evidence/moment_frames.h"
#include "evidence/moment_time.h"

namespace tarvix {

struct RoutePoint {
  double latitude = 0;  // degrees
  double longitude = 0;
};

// One sample in the graphs: its time from the moment in seconds, speed in km/h, G-sensor values in g.
struct GraphSample {
  double seconds = 0;
  double speed_kmh = 0;
  double a0 = 0, a1 = 0, a2 = 0;
};

inline constexpr double kGraphSeconds = 10;  // either side of the moment

struct ReportContent {
  std::string title;             // the recording's name (any language)
  std::string span_text;         // "0:01 to 0:02 of the recording"
  MomentTimes moment;            // the moment's times
  std::string zone_description;  // where the camera's offset came from
  std::optional<RoutePoint> position;
  std::optional<double> speed_kmh;
  std::vector<RoutePoint> route;  // the recording's valid positions in order
  std::optional<RoutePoint> route_moment;
  std::vector<GraphSample> samples;  // within kGraphSeconds of the moment
  const MomentPictures* pictures = nullptr;
  std::vector<std::pair<std::string, std::string>> originals;  // name and SHA-256
  std::string made_by;  // program, version and when
};

// Writes the report to `path`; false when the file cannot be written.
bool WriteIncidentReport(const ReportContent& content, const std::string& path);

}  // namespace tarvix
