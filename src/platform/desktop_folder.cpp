/*
 * Works out where the user's desktop is, then creates the folder for saved files below it or below
 * the home folder. The home folder and two environment variables are gathered first;
 * DesktopFolderOf turns them into a path, and DesktopFolder drops that path unless a folder exists
 * there. MakeSaveFolder tries the desktop, then the home folder, and reports failure by a flag
 * beside the path. Nothing is remembered between calls, so each one sees the disk and environment
 * as they are then.
 */
#include "platform/desktop_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "language/text_catalog.h"

namespace tarvix {

namespace {

constexpr const char kDesktopKey[] = "XDG_DESKTOP_DIR";

// Stops at one character, so "/" stays the root.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string WithTrailingSlash(const std::string& path) {
  return (!path.empty() && path.back() == '/') ? path : path + "/";
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // Only the end loses "\r", left by CRLF lines. For a lone "\r" the search gives npos, the length
  // wraps to 0 and the result is empty.
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The path of one `KEY="value"` line whose value is "$HOME/..." or absolute; backslash escapes the next character.
std::optional<std::string> QuotedPath(const std::string& quoted, const std::string& home) {
  if (quoted.size() < 2 || quoted.front() != '"') return std::nullopt;
  std::string value;
  bool closed = false;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    const char c = quoted[i];
    // An escaped quote does not close the value. A backslash in last place is kept, but the value
    // is then unclosed and refused.
    if (c == '\\' && i + 1 < quoted.size()) {
      value += quoted[++i];
    } else if (c == '"') {
      closed = true;
      break;
    } else {
      value += c;
    }
  }
  if (!closed) return std::nullopt;
  const std::string home_variable = "$HOME";
  // With home "/home/u", "$HOME/Desktop" gives "/home/u/Desktop", while "$HOMES/x" fails the slash
  // test and, being relative, is refused below.
  if (value.compare(0, home_variable.size(), home_variable) == 0 &&
      (value.size() == home_variable.size() || value[home_variable.size()] == '/')) {
    return WithoutTrailingSlashes(home + value.substr(home_variable.size()));
  }
  if (!value.empty() && value.front() == '/') return WithoutTrailingSlashes(value);
  return std::nullopt;
}

// A file that cannot be opened reads as empty text, which sends DesktopFolderOf on to its next
// source.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    // pw_dir points into the buffer, so it is copied into the returned string before the buffer
    // goes.
    return found->pw_dir;
  }
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Creates each missing level of `levels` ("Zorozoda/Capture/") below `base`, which itself must be a folder already;
// the folder with a trailing slash, or nothing when a level could not be made (something else of that name is in
// the way, or the base is not writable). Nothing that exists is changed.
std::optional<std::string> FolderMadeBelow(const std::string& base, const std::string& levels) {
  if (base.empty() || !IsFolder(base)) return std::nullopt;
  std::string folder = WithTrailingSlash(base);
  // Each round adds one level with its slash: below "/home/u", "Zorozoda/Capture/" makes
  // "/home/u/Zorozoda/", then "/home/u/Zorozoda/Capture/". Text after the last slash would be
  // ignored, so levels must end in one.
  for (std::size_t start = 0, slash; (slash = levels.find('/', start)) != std::string::npos; start = slash + 1) {
    folder += levels.substr(start, slash - start + 1);
    // Creating first and asking afterwards leaves no gap in which another process could make the
    // folder. EEXIST is also reported for a plain file, hence the folder test; errno is read
    // before that test can change it.
    if (mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(folder))) return std::nullopt;
  }
  return folder;
}

SaveFolder MakeSaveFolder(const SaveLocations& where, const std::string& levels) {
  if (where.desktop) {
    if (auto folder = FolderMadeBelow(*where.desktop, levels)) return SaveFolder{*folder, false};
  }
  const std::string home = WithoutTrailingSlashes(where.home);
  const bool home_usable = !home.empty() && home.front() == '/';
  if (home_usable) {
    if (auto folder = FolderMadeBelow(home, levels)) return SaveFolder{*folder, false};
  }
  // Named after the place the user would look first.
  if (where.desktop) return SaveFolder{WithTrailingSlash(*where.desktop) + levels, true};
  // The path is empty only here, when there is neither a desktop nor an absolute home folder.
  return SaveFolder{home_usable ? WithTrailingSlash(home) + levels : std::string(), true};
}

constexpr const char kExportLevels[] = "Zorozoda/";
constexpr const char kCaptureLevels[] = "Zorozoda/Capture/";

}  // namespace

std::optional<std::string> DesktopDirOfUserDirs(const std::string& text, const std::string& home) {
  std::optional<std::string> desktop;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    // The key is compared without its terminating zero. A longer key with the same beginning
    // passes here but fails the '=' test below.
    if (line.compare(0, sizeof kDesktopKey - 1, kDesktopKey) != 0) continue;
    const std::string rest = Trimmed(line.substr(sizeof kDesktopKey - 1));
    if (rest.empty() || rest.front() != '=') continue;
    // A later line with an unusable value leaves the earlier answer standing.
    if (auto path = QuotedPath(Trimmed(rest.substr(1)), home)) desktop = std::move(path);
  }
  return desktop;
}

std::optional<std::string> DesktopFolderOf(const DesktopEnvironment& environment) {
  const std::string home = WithoutTrailingSlashes(environment.home);
  if (home.empty() || home.front() != '/') return std::nullopt;
  // A relative configuration folder is no folder at all to the XDG rules.
  const bool own_config = !environment.config_home.empty() && environment.config_home.front() == '/';
  const std::string config_home = own_config ? environment.config_home : home + "/.config";
  if (auto desktop = DesktopDirOfUserDirs(ReadFile(config_home + "/user-dirs.dirs"), home)) return desktop;
  if (!environment.desktop_dir.empty() && environment.desktop_dir.front() == '/') {
    return WithoutTrailingSlashes(environment.desktop_dir);
  }
  return home + "/Desktop";
}

std::optional<std::string> DesktopFolder() {
  // Filled by position, so the order must match the fields of DesktopEnvironment.
  const DesktopEnvironment environment{HomeFolder(), Variable("XDG_CONFIG_HOME"), Variable(kDesktopKey)};
  auto desktop = DesktopFolderOf(environment);
  if (!desktop || !IsFolder(*desktop)) return std::nullopt;
  return desktop;
}

SaveLocations SaveLocationsOfThisUser() { return SaveLocations{DesktopFolder(), HomeFolder()}; }

SaveFolder MakeExportFolder(const SaveLocations& where) { return MakeSaveFolder(where, kExportLevels); }

SaveFolder MakeCaptureFolder(const SaveLocations& where) { return MakeSaveFolder(where, kCaptureLevels); }

SaveFolder MakeExportFolder() { return MakeExportFolder(SaveLocationsOfThisUser()); }

SaveFolder MakeCaptureFolder() { return MakeCaptureFolder(SaveLocationsOfThisUser()); }

std::string SnapshotNotSavedMessage(const std::string& folder, const std::string& reason) {
  // Without a reason the longer sentence would end in a bare colon.
  if (reason.empty()) return FillText(Tr("The snapshot could not be saved to %s."), {folder});
  return FillText(Tr("The snapshot could not be saved to %s: %s."), {folder, reason});
}

}  // namespace tarvix
