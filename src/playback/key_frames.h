#pragma once
// Where the key frames of one video stream of a recording lie around a time. A paused player sought to a time shows
// a key frame near it, not the picture at that time; sought to a key frame's own time it shows that key frame. Read
// from a bounded stretch of the file around the place the time has in it, not from the whole recording.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

// The transport-stream PID of the front camera's video, whose key frames a paused seek lands on.
constexpr int kFrontVideoPid = 1010;

// The times of the key frames of stream `pid` (a transport-stream PID) that begin within about `reach_ms` of
// `time_ms`, in milliseconds from the recording's first time stamp, in file order. `length_ms` is the recording's
// length, which places the time in the file. Empty when the file cannot be read or shows no key frame there.
std::vector<std::int64_t> KeyFrameTimesNear(const std::string& path, int pid, std::int64_t time_ms,
                                            std::int64_t length_ms, std::int64_t reach_ms = 3000);

// The time of the first key frame of stream `pid` near the start of the recording, on the same clock; none when the
// file cannot be read or shows none there.
std::optional<std::int64_t> FirstKeyFrameTime(const std::string& path, int pid);

// Of the key frame times, the one nearest `time_ms`; `time_ms` itself when there are none.
std::int64_t NearestKeyFrame(const std::vector<std::int64_t>& key_frames, std::int64_t time_ms);

}  // namespace tarvix
