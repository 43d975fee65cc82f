#pragma once
// The user's own choices that last from one run to the next (the map service and its key, how the rear camera is
// shown), kept in $XDG_CONFIG_HOME/tarvix/settings (~/.config/tarvix/settings by default). The file may hold a
// secret, so only its owner may read it: it is written with mode 0600 in a folder of mode 0700.
#include <map>
#include <optional>
#include <string>

namespace tarvix {

class UserSettings {
 public:
  // Where the settings of this user live.
  static std::string DefaultPath();

  explicit UserSettings(std::string path = DefaultPath());

  // Reads the file; a missing file is an empty set of settings. False when the file exists but cannot be read.
  bool Load();
  // Writes every setting, replacing the file whole; false when it could not be written.
  bool Save() const;

  // A key is letters, digits, '_' and '.'; a value any text on one line (line breaks and backslashes are
  // escaped in the file).
  std::optional<std::string> Get(const std::string& key) const;
  std::string Get(const std::string& key, const std::string& fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  // False (and nothing changes) for a key of other characters.
  bool Set(const std::string& key, const std::string& value);
  void SetBool(const std::string& key, bool value) { Set(key, value ? "1" : "0"); }
  void Erase(const std::string& key) { values_.erase(key); }

  const std::string& Path() const { return path_; }
  // The file's text for a set of settings, and the settings of a text; lines that are not settings are skipped.
  static std::string Format(const std::map<std::string, std::string>& values);
  static std::map<std::string, std::string> Parse(const std::string& text);

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
};

}  // namespace tarvix
