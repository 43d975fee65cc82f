/*
 * Checks a package folder by reading its manifest, hashing the files it lists and then walking the
 * folder for names it does not know. A listed file must agree with both the manifest and
 * SHA256SUMS, while the two manifest files are compared with SHA256SUMS only. Without a usable
 * manifest the check stops early with a problem text and no verdicts. Otherwise each finding
 * becomes one entry, and a single entry that does not match makes the package not intact.
 */
#include "evidence/package_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "evidence/file_hash.h"

namespace tarvix {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A name may not climb out of the package or name it from the root.
bool IsInsidePackage(const std::string& name) {
  // Whole path parts are compared, so "a..b" passes while "x/../y" is refused, even though it
  // would end up inside the folder.
  if (name.empty() || name.front() == '/') return false;
  for (const fs::path& part : fs::path(name))
    if (part == "..") return false;
  return true;
}

// The "<hash>  <name>" lines of SHA256SUMS, by name.
std::map<std::string, std::string> SumsOf(const std::string& text) {
  std::map<std::string, std::string> sums;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 66 && line[64] == ' ' && line[65] == ' ') sums[line.substr(66)] = line.substr(0, 64);
  return sums;
}

}  // namespace

std::string Sha256SumsText(const std::vector<PackageFile>& files) {
  std::string text;
  for (const PackageFile& file : files) text += file.sha256 + "  " + file.name + "\n";
  return text;
}

std::optional<std::vector<PackageFile>> ManifestFilesOf(const std::string& json_text) {
  // With exceptions turned off, text that is not JSON comes back as a discarded value, which the
  // next test catches.
  const nlohmann::json manifest = nlohmann::json::parse(json_text, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("files") ||
      !manifest["files"].is_array())
    return std::nullopt;
  std::vector<PackageFile> files;
  for (const nlohmann::json& entry : manifest["files"]) {
    // One malformed entry rejects the whole list, so a caller does not get a partial one. A size
    // must be a non-negative whole number; -5 or 1.5 is refused.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("size") ||
        !entry["size"].is_number_unsigned() || !entry.contains("sha256") || !entry["sha256"].is_string())
      return std::nullopt;
    PackageFile file;
    file.name = entry["name"].get<std::string>();
    file.size = entry["size"].get<std::uint64_t>();
    file.sha256 = entry["sha256"].get<std::string>();
    if (entry.contains("role") && entry["role"].is_string()) file.role = entry["role"].get<std::string>();
    // This has to come before the name is joined to the package folder, because joining an
    // absolute path would replace the folder.
    if (!IsInsidePackage(file.name)) return std::nullopt;
    files.push_back(std::move(file));
  }
  return files;
}

bool PackageCheck::Intact() const {
  // An empty list satisfies all_of, so the problem text is what keeps an unchecked package from
  // counting as intact.
  return problem.empty() && std::all_of(files.begin(), files.end(),
                                        [](const FileCheck& f) { return f.verdict == FileVerdict::kMatches; });
}

PackageCheck CheckPackage(const std::string& folder) {
  PackageCheck check;
  const fs::path root(folder);
  const std::optional<std::string> json = ReadText(root / kManifestJsonName);
  const std::optional<std::vector<PackageFile>> listed = json ? ManifestFilesOf(*json) : std::nullopt;
  if (!listed) {
    check.problem = json ? "manifest.json is not a package manifest" : "there is no readable manifest.json";
    return check;
  }
  std::set<std::string> known = {kManifestJsonName, kManifestTextName, kSumsName};
  // A missing SHA256SUMS reads as an empty table, so every listed file that can be hashed is then
  // reported as changed.
  const std::map<std::string, std::string> sums = SumsOf(ReadText(root / kSumsName).value_or(""));
  const auto verdict_of = [&](const std::string& name, const std::optional<FileDigest>& want) {
    const std::optional<FileDigest> got = HashFile((root / name).string());
    if (!got) return FileVerdict::kMissing;
    const auto summed = sums.find(name);
    // If a file and its manifest entry were both altered but SHA256SUMS still holds the old hash,
    // the verdict is kChanged.
    const bool matches = want && got->sha256 == want->sha256 && got->size == want->size &&
                         summed != sums.end() && summed->second == got->sha256;
    return matches ? FileVerdict::kMatches : FileVerdict::kChanged;
  };
  for (const PackageFile& file : *listed) {
    known.insert(file.name);
    check.files.push_back({file.name, verdict_of(file.name, FileDigest{file.sha256, file.size})});
  }
  // The manifests themselves are held against SHA256SUMS alone.
  for (const char* name : {kManifestJsonName, kManifestTextName}) {
    const auto summed = sums.find(name);
    const std::optional<FileDigest> got = HashFile((root / name).string());
    FileVerdict verdict = !got ? FileVerdict::kMissing
                               : summed != sums.end() && summed->second == got->sha256 ? FileVerdict::kMatches
                                                                                        : FileVerdict::kChanged;
    check.files.push_back({name, verdict});
  }
  if (!fs::exists(root / kSumsName)) check.files.push_back({kSumsName, FileVerdict::kMissing});
  std::error_code error;
  std::vector<std::string> added;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_directory()) continue;
    // Written with '/' on every platform, because it is compared as text with the manifest's
    // names.
    const std::string name = fs::relative(it->path(), root).generic_string();
    if (!known.count(name)) added.push_back(name);
  }
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(added.begin(), added.end());
  for (const std::string& name : added) check.files.push_back({name, FileVerdict::kAdded});
  return check;
}

const char* VerdictWord(FileVerdict verdict) {
  switch (verdict) {
    case FileVerdict::kMatches: return "OK";
    case FileVerdict::kChanged: return "CHANGED";
    case FileVerdict::kMissing: return "MISSING";
    // Leaves the switch for the shared return below, so the function also ends with a value for a
    // number outside the enumeration.
    case FileVerdict::kAdded: break;
  }
  return "ADDED";
}

}  // namespace tarvix
