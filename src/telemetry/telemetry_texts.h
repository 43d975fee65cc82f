#pragma once
// The texts of the telemetry display: position and speed, the three G-sensor values, and the speed unit.
#include <string>

#include "telemetry/telemetry_sample.h"

namespace tarvix {

// Unit of the speed text; the numbers are those the display has always used. Every run starts in km/h.
enum class SpeedUnit : int { kMph = 0, kKmh = 1 };

// The unit the speed unit button switches to (show img_gpskm for km/h, img_gpsmph for mph).
SpeedUnit OtherSpeedUnit(SpeedUnit unit);

// Speed for the text: a speed above 300 knots, below 0 or not a number counts as 0; knots × 1.852 (km/h) or
// × 1.1507 (mph), truncated.
int DisplayedSpeed(double speed_knots, SpeedUnit unit);

struct PositionTexts {
  // Decimal degrees with six decimals, exactly the arguments of the map page's move_pos (latitude first).
  std::string latitude;
  std::string longitude;
  std::string speed;  // "%3d"
};

// Texts of btxt_gpslat, btxt_gpslon and btxt_gpsspeed for a fix. A latitude beyond ±9000 or a longitude beyond
// ±18000 (or not a number) shows as 0.000000.
PositionTexts PositionDisplayTexts(const GpsFix& fix, SpeedUnit unit);

struct GSensorTexts {
  std::string x;  // btxt_gsensor_x: the third value (A2)
  std::string y;  // btxt_gsensor_y: A1
  std::string z;  // btxt_gsensor_z: the first value (A0)
};

// "X:%04d", "Y:%04d", "Z:%04d"; a count beyond ±9999 shows as 0.
GSensorTexts GSensorDisplayTexts(const GSensorSample& sample);

// The texts shown while the next or previous recording opens: "X:   0", "Y:   0", "Z:   0".
GSensorTexts GSensorResetTexts();

}  // namespace tarvix
