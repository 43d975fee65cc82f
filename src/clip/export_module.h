#pragma once
// The clip and evidence exports in a module of their own (tarvix-clip.so, beside the program), which alone links
// FFmpeg's libraries: the program loads it on its first export, so a run without one maps none of them (about 110
// libraries, 40 ms of start-up and 13 MB). The program's ExportClip, FrontCropProblem, MakeEvidencePackage and
// FreePackageFolder hand over to the module's (export_module_loader.cpp); tools and tests link the exports directly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "clip/clip_request.h"
#include "evidence/evidence_package.h"
#include "language/text_catalog.h"

namespace tarvix {

// The module's exports, with the signatures of the functions of the same names. The module has copies of the
// program's plain code, so it is given the program's Tr as its translation (set_translation, before any export).
struct ExportModuleFunctions {
  void (*set_translation)(Translation translation);
  ClipResult (*export_clip)(const ClipRequest& request, const ClipProgressCallback& progress,
                            const std::atomic<bool>& cancel,
                            const std::function<void(const std::string& video_path)>& named);
  std::string (*front_crop_problem)(const ClipRequest& request);
  ClipResult (*make_evidence_package)(const EvidenceRequest& request, const ClipProgressCallback& progress,
                                      const std::atomic<bool>& cancel);
  std::string (*free_package_folder)(const std::string& folder, const std::string& recording_name,
                                     std::int64_t from_ms, std::int64_t to_ms);
};

// The module's one entry point.
extern "C" {
typedef const ExportModuleFunctions* (*ExportModuleEntry)();
}
inline constexpr const char* kExportModuleSymbol = "tarvix_export_module";
inline constexpr const char* kExportModuleName = "tarvix-clip.so";

}  // namespace tarvix
