/*
 * Holds settings as a map of texts and moves them to and from a file of key=value lines. Load
 * fills the map, Get and Set work on the map alone, and changes reach the disk when Save writes it
 * whole. Load therefore has to come before Set and Save, or settings already in the file are lost.
 */
#include "settings/user_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/temporary_file.h"

namespace tarvix {
namespace {

// These characters exclude '=', '#' and line breaks, so a key can be written unescaped and still
// be split off correctly by Parse.
bool IsKey(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The backslash itself is doubled so that a value with a backslash followed by the letter n does
// not come back as a line break.
std::string Escape(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// A bare file name gives ".", and a file directly under the root gives an empty text, which
// MakeFolder does not recurse into.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Creates the folder and its parents; the last level only its owner may enter.
bool MakeFolder(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::string parent = FolderOf(folder);
  if (parent != folder && !parent.empty() && !MakeFolder(parent)) return false;
  // EEXIST counts as success because another process may create the folder between the stat and
  // the mkdir.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string UserSettings::DefaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative value is ignored and the home folder is used instead.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tarvix/settings";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/tarvix/settings";
}

UserSettings::UserSettings(std::string path) : path_(std::move(path)) {}

std::string UserSettings::Format(const std::map<std::string, std::string>& values) {
  std::string text = "# Tarvix settings\n";
  for (const auto& [key, value] : values) text += key + "=" + Escape(value) + "\n";
  return text;
}

std::map<std::string, std::string> UserSettings::Parse(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    // The line is split at its first '=', so a value may contain more of them. When a key is
    // repeated, the last line wins.
    if (IsKey(key)) values[key] = Unescape(line.substr(equals + 1));
  }
  return values;
}

bool UserSettings::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    values_.clear();
    struct stat status {};
    // If stat finds the file although it could not be opened, the load failed; if not, the empty
    // map is the right result.
    return stat(path_.c_str(), &status) != 0;
  }
  std::ostringstream text;
  text << in.rdbuf();
  values_ = Parse(text.str());
  return true;
}

bool UserSettings::Save() const {
  const std::string folder = FolderOf(path_);
  if (!MakeFolder(folder)) return false;
  const std::string text = Format(values_);
  std::string temporary;
  // The temporary file is made in the target's own folder because rename cannot cross file
  // systems.
  const int fd = CreateTemporaryFile(folder + "/", ".settings", temporary);
  if (fd < 0) return false;
  // Only the owner may read it, from its first byte on.
  const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
  // Closed even after a failed write, so the descriptor is not leaked.
  const bool closed = close(fd) == 0;
  // The rename comes after writing, syncing and closing, so a failure before it leaves the old
  // file in place.
  if (!written || !closed || rename(temporary.c_str(), path_.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::optional<std::string> UserSettings::Get(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string UserSettings::Get(const std::string& key, const std::string& fallback) const {
  return Get(key).value_or(fallback);
}

bool UserSettings::GetBool(const std::string& key, bool fallback) const {
  const std::optional<std::string> value = Get(key);
  if (!value) return fallback;
  // A stored value other than these two is false; the fallback serves missing keys only.
  return *value == "1" || *value == "true";
}

bool UserSettings::Set(const std::string& key, const std::string& value) {
  if (!IsKey(key)) return false;
  values_[key] = value;
  return true;
}

}  // namespace tarvix
