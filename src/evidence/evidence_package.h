#pragma once
// The evidence package: one folder with byte-for-byte copies of the original recordings a span touches (verified
// against the card after copying), the span's clip with its GPX and CSV, the two cameras' snapshots of the moment,
// a one-page report, manifest.json and manifest.txt (each file's size and SHA-256, the span and moment in camera
// time and UTC with the offset and where it came from, the position, the program, when it was made) and
// SHA256SUMS. Built in a temporary folder beside the package and renamed only when complete, so a card pulled out
// or a failure midway leaves nothing that looks like a package.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "clip/clip_request.h"

namespace tarvix {

inline constexpr std::int64_t kMomentInTheMiddle = -1;

struct EvidenceRequest {
  ClipRequest clip;  // the recording, the span, the layout, the units and the zone; its output fields are unused
  std::int64_t moment_ms = kMomentInTheMiddle;  // the moment of the snapshots and the report, in playback time
  std::string package_folder;                   // made by the package; must not exist yet
  // Called between the steps with a word for the step just done ("originals", "clip", "verified", ...): for a
  // progress text, and for tests that pull the card at a given step.
  std::function<void(const char* step)> step_done;
};

// Makes the package on the calling thread. The result's files are the package's files, the folder first.
ClipResult MakeEvidencePackage(const EvidenceRequest& request, const ClipProgressCallback& progress,
                               const std::atomic<bool>& cancel);

// A folder for a new package of the span in `folder` (ending with '/'): "<clip name without .mp4>_evidence", with
// "_2", "_3", ... when that is taken.
std::string FreePackageFolder(const std::string& folder, const std::string& recording_name, std::int64_t from_ms,
                              std::int64_t to_ms);

// A name for a file in the package (see SafeFileName): the manifest and SHA256SUMS must name it exactly.
std::string PackageFileName(const std::string& name);

}  // namespace tarvix
