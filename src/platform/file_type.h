#pragma once
// The container a recording file is in: the camera writes transport streams (which carry its telemetry) and MP4s.

namespace tarvix {

enum class FileType { Mp4 = 0, Ts = 1, Other = 2 };

}  // namespace tarvix
