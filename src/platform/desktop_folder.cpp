#include "platform/desktop_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace tarvix {

namespace {

constexpr const char kDesktopKey[] = "XDG_DESKTOP_DIR";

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
  if (value.compare(0, home_variable.size(), home_variable) == 0 &&
      (value.size() == home_variable.size() || value[home_variable.size()] == '/')) {
    return WithoutTrailingSlashes(home + value.substr(home_variable.size()));
  }
  if (!value.empty() && value.front() == '/') return WithoutTrailingSlashes(value);
  return std::nullopt;
}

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
    return found->pw_dir;
  }
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Creates the last level of `folder` when it does not exist; true when it is there afterwards.
bool EnsureFolder(const std::string& folder) {
  if (mkdir(folder.c_str(), 0777) == 0) return true;
  return errno == EEXIST && IsFolder(folder);
}

SaveFolder MakeSaveFolder(const std::optional<std::string>& desktop, const char* below_desktop,
                          const std::string& program_folder, const char* fallback) {
  if (!desktop) return SaveFolder{WithTrailingSlash(program_folder) + fallback, false};
  SaveFolder folder{WithTrailingSlash(*desktop) + below_desktop, false};
  folder.creation_failed = !EnsureFolder(folder.path);
  return folder;
}

}  // namespace

std::optional<std::string> DesktopDirOfUserDirs(const std::string& text, const std::string& home) {
  std::optional<std::string> desktop;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.compare(0, sizeof kDesktopKey - 1, kDesktopKey) != 0) continue;
    const std::string rest = Trimmed(line.substr(sizeof kDesktopKey - 1));
    if (rest.empty() || rest.front() != '=') continue;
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
  const DesktopEnvironment environment{HomeFolder(), Variable("XDG_CONFIG_HOME"), Variable(kDesktopKey)};
  auto desktop = DesktopFolderOf(environment);
  if (!desktop || !IsFolder(*desktop)) return std::nullopt;
  return desktop;
}

SaveFolder MakeExportFolder(const std::optional<std::string>& desktop, const std::string& program_folder) {
  return MakeSaveFolder(desktop, "Zorozoda/", program_folder, "save_media/");
}

SaveFolder MakeCaptureFolder(const std::optional<std::string>& desktop, const std::string& program_folder) {
  return MakeSaveFolder(desktop, "Zorozoda/Capture/", program_folder, "captured_image/");
}

}  // namespace tarvix
