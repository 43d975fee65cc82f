#pragma once
// Text forms of a recording's telemetry for other programs: CSV rows and a GPX 1.1 track, of the
// whole recording or of a span of its samples.
#include <cstdio>
#include <string>

#include "telemetry/telemetry_reader.h"
#include "telemetry/telemetry_sample.h"

namespace tarvix {

// Header "index,latitude,longitude,speed_kmh,gx,gy,gz", then one row per sample of `span`: the sample's
// index in the recording, degrees with six decimals (south and west negative), km/h with two, the G-sensor
// values A0, A1, A2 in g with four.
void WriteTelemetryCsv(std::FILE* out, const TelemetryTrack& track, SampleSpan span = {});

// A GPX 1.1 track named `name` with one point per sample of `span`; the speed goes into the common
// track point extension (metres per second). Samples without a valid position are left out.
void WriteTelemetryGpx(std::FILE* out, const TelemetryTrack& track, const std::string& name, SampleSpan span = {});

}  // namespace tarvix
