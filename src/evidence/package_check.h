#pragma once
// The evidence package's list of files and its check: every file listed in manifest.json is hashed again and held
// against its listed size and SHA-256, and anything in the folder that the manifest does not list is reported.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

inline constexpr const char* kManifestJsonName = "manifest.json";
inline constexpr const char* kManifestTextName = "manifest.txt";
inline constexpr const char* kSumsName = "SHA256SUMS";

struct PackageFile {
  std::string name;  // relative to the package folder, '/' between folders
  std::uint64_t size = 0;
  std::string sha256;
  std::string role;  // "original", "clip", "track", "snapshot", "report"
};

// The lines of SHA256SUMS, as sha256sum writes and `sha256sum -c` reads them: "<hash>  <name>".
std::string Sha256SumsText(const std::vector<PackageFile>& files);

// The "files" list of a manifest.json text; nothing when the text is no manifest.
std::optional<std::vector<PackageFile>> ManifestFilesOf(const std::string& json_text);

enum class FileVerdict { kMatches, kChanged, kMissing, kAdded };

struct FileCheck {
  std::string name;
  FileVerdict verdict = FileVerdict::kMatches;
};

struct PackageCheck {
  std::string problem;  // set when the package cannot be checked at all (no readable manifest)
  std::vector<FileCheck> files;  // the manifest's files in its order, the manifest files, then what was added
  bool Intact() const;
};

// Checks the package in `folder`: the manifest's files, manifest.json and manifest.txt against SHA256SUMS, and
// any other file.
PackageCheck CheckPackage(const std::string& folder);

// "OK", "CHANGED", "MISSING", "ADDED".
const char* VerdictWord(FileVerdict verdict);

}  // namespace tarvix
