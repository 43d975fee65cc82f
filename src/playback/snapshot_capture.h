#pragma once
// Numbered PNG snapshots of the players' current pictures: one file per playing or paused player, never over an
// existing file.
#include <optional>
#include <string>
#include <vector>

#include "evidence/clock_zone.h"
#include "playback/player.h"
#include "playback/png_text.h"
#include "playback/viewer_state.h"

namespace tarvix {

inline constexpr int kFirstSnapshotNumber = 1;
inline constexpr int kLastSnapshotNumber = 9997;

// The displayed recording name without its last four characters.
std::string SnapshotBaseName(const std::string& displayed_name);

// folder + base + "_" + number as "%04d.PNG"; `folder` ends with a slash.
std::string SnapshotFileName(const std::string& folder, const std::string& base, int number);

// The first of numbers 1 to 9997 whose file name is not taken by anything in the folder, nor among `given`;
// nothing when all are.
std::optional<std::string> FreeSnapshotFileName(const std::string& folder, const std::string& base,
                                                const std::vector<std::string>& given = {});

// How one camera's snapshot went.
struct SnapshotOutcome {
  std::string path;         // the name given to its picture
  std::string zoomed_path;  // the name given to the part shown of a zoomed camera; empty for a whole picture
  std::string failure;      // why a picture is not there; empty when all were saved
};

// A zoomed camera: the part shown (the crop its player has) and the sizes of the whole picture and of the part, which
// tell a snapshot of the one from the other (0 when not known: any picture will do). Not zoomed: an empty crop.
struct SnapshotZoom {
  std::string crop;
  int width = 0;
  int height = 0;
  int zoomed_width = 0;
  int zoomed_height = 0;
  PngTexts notes;  // what the part's picture notes besides the snapshot's notes (the factor, the part)
  PngTexts camera_notes;  // what every picture of this camera notes besides them (how it is shown), zoomed or not
};

// The name of the part's picture beside a zoomed camera's whole picture: base_0001.PNG gives base_0001_zoom.PNG.
std::string ZoomedSnapshotFileName(const std::string& whole_picture_name);

// One press of the capture button: for each player in turn that is playing or paused, a snapshot under the next
// free number, a playing player paused for it and resumed after. When every number is taken the whole capture
// stops there. Each picture is taken into a private folder of its own, checked, given `notes`, and written to
// `folder` through a temporary name that takes the real one only once the whole picture is on the disk: a full
// disk leaves no empty or cut picture behind. One outcome per player that was asked, in order.
// A player zoomed as `zooms` (one per player, or none) says saves the whole picture under the number and, beside it,
// the part shown at the recording's resolution; it shows the whole picture for a moment meanwhile.
std::vector<SnapshotOutcome> CaptureSnapshots(const std::vector<Player*>& players, const std::string& folder,
                                              const std::string& displayed_name, const PngTexts& notes = {},
                                              const std::vector<SnapshotZoom>& zooms = {});

// The notes a snapshot carries as its evidence: when the moment happened (the camera's clock, `elapsed_ms` into the
// recording, to the second and to the millisecond; in UTC where `zone` knows the camera's offset; all left out when
// the name carries no start time), the camera's offset and where it came from, the recording's name, and the
// position (also as ISO 6709) and speed shown (in km/h, whatever unit the window shows; left out before any was
// shown).
PngTexts SnapshotNotes(const ViewerState& state, std::int64_t elapsed_ms, const ClockZone& zone = {});

}  // namespace tarvix
