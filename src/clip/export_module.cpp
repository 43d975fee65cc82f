// The entry point of the export module (tarvix-clip.so): the real exports, for the program's forwarders.
#include "clip/export_module.h"

#include "clip/clip_export.h"

extern "C" __attribute__((visibility("default"))) const tarvix::ExportModuleFunctions* tarvix_export_module() {
  static const tarvix::ExportModuleFunctions functions = {&tarvix::SetTranslation, &tarvix::ExportClip,
                                                          &tarvix::FrontCropProblem, &tarvix::MakeEvidencePackage,
                                                          &tarvix::FreePackageFolder};
  return &functions;
}
