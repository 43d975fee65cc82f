// tarvix-verify: checks an evidence package made by the viewer or tarvix-export --evidence: every file is hashed
// again and held against the manifest, and files the manifest does not list are reported.
#include <cstdio>
#include <string>

#include "evidence/package_check.h"
#include "platform/safe_text.h"

namespace {

constexpr const char* kUsage = "usage: tarvix-verify PACKAGE_FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
    std::printf("Checks that nothing in an evidence package was changed, removed or added.\n%s", kUsage);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "tarvix-verify: %s%s", argc < 2 ? "no package given\n" : "one package at a time\n", kUsage);
    return 2;
  }
  const tarvix::PackageCheck check = tarvix::CheckPackage(argv[1]);
  if (!check.problem.empty()) {
    std::fprintf(stderr, "tarvix-verify: %s: %s\n", argv[1], check.problem.c_str());
    std::printf("FAILED: %s cannot be checked\n", argv[1]);
    return 1;
  }
  std::size_t bad = 0;
  for (const tarvix::FileCheck& file : check.files) {
    // An added file may have any name: nothing in it may drive the terminal.
    std::printf("%-8s %s\n", tarvix::VerdictWord(file.verdict), tarvix::SafeDisplayText(file.name).c_str());
    bad += file.verdict != tarvix::FileVerdict::kMatches;
  }
  if (bad == 0) {
    std::printf("VERIFIED: all %zu files match the manifest\n", check.files.size());
    return 0;
  }
  std::printf("FAILED: %zu of %zu files do not match the manifest\n", bad, check.files.size());
  return 1;
}
