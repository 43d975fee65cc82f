// The program's clip and evidence exports: each loads the export module on first use (it stays loaded for the
// rest of the run) and hands over to it. Without the module an export fails and says why.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "clip/clip_export.h"
#include "clip/export_module.h"
#include "evidence/evidence_package.h"
#include "language/text_catalog.h"

namespace tarvix {
namespace {

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

struct LoadedModule {
  const ExportModuleFunctions* functions = nullptr;
  std::string problem;  // why there are none
};

// Loaded once, from any thread (the exports run on workers).
const LoadedModule& Module() {
  static const LoadedModule module = [] {
    LoadedModule loaded;
    const std::string path = ProgramFolder() + "/" + kExportModuleName;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = handle ? reinterpret_cast<ExportModuleEntry>(dlsym(handle, kExportModuleSymbol)) : nullptr;
    if (entry) loaded.functions = entry();
    if (loaded.functions) {
      // The module's texts go through the program's translation, whichever language is installed when.
      loaded.functions->set_translation(&Tr);
    } else {
      const char* error = dlerror();
      loaded.problem =
          FillText(Tr("The program's export module could not be loaded (%s)."), {error ? error : path});
    }
    return loaded;
  }();
  return module;
}

ClipResult Failed(const std::string& message) {
  ClipResult result;
  result.outcome = ClipOutcome::kFailed;
  result.message = message;
  return result;
}

}  // namespace

ClipResult ExportClip(const ClipRequest& request, const ClipProgressCallback& progress,
                      const std::atomic<bool>& cancel, const std::function<void(const std::string&)>& named) {
  const LoadedModule& module = Module();
  if (!module.functions) return Failed(module.problem);
  return module.functions->export_clip(request, progress, cancel, named);
}

std::string FrontCropProblem(const ClipRequest& request) {
  const LoadedModule& module = Module();
  return module.functions ? module.functions->front_crop_problem(request) : std::string();
}

ClipResult MakeEvidencePackage(const EvidenceRequest& request, const ClipProgressCallback& progress,
                               const std::atomic<bool>& cancel) {
  const LoadedModule& module = Module();
  if (!module.functions) return Failed(module.problem);
  return module.functions->make_evidence_package(request, progress, cancel);
}

std::string FreePackageFolder(const std::string& folder, const std::string& recording_name, std::int64_t from_ms,
                              std::int64_t to_ms) {
  const LoadedModule& module = Module();
  // Without the module the package cannot be made either; its folder is the one it would have had.
  return module.functions ? module.functions->free_package_folder(folder, recording_name, from_ms, to_ms)
                          : folder + "evidence";
}

}  // namespace tarvix
