#pragma once
// The user's desktop folder from the XDG user folders, and the folders below it that receive exported
// recordings and snapshots.
#include <optional>
#include <string>

namespace tarvix {

// What the desktop folder is worked out from.
struct DesktopEnvironment {
  std::string home;         // the home folder
  std::string config_home;  // $XDG_CONFIG_HOME; $HOME/.config when empty or relative
  std::string desktop_dir;  // $XDG_DESKTOP_DIR, used when the user-dirs file does not name the desktop
};

// The value of XDG_DESKTOP_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an absolute path in double
// quotes; the last such line counts), or nothing when no line names it.
std::optional<std::string> DesktopDirOfUserDirs(const std::string& text, const std::string& home);

// The desktop folder as xdg-user-dir DESKTOP finds it: XDG_DESKTOP_DIR from the user-dirs.dirs file of the
// configuration folder, else from the environment, else $HOME/Desktop. Nothing without an absolute home folder.
// The folder is not required to exist.
std::optional<std::string> DesktopFolderOf(const DesktopEnvironment& environment);

// The desktop folder of the user running the program, when it exists as a folder.
std::optional<std::string> DesktopFolder();

// A folder that receives files; ends with a slash.
struct SaveFolder {
  std::string path;
  // The folder did not exist and could not be created (the window reports it in the error log).
  bool creation_failed = false;
};

// "<desktop>/Zorozoda/", created (one level) when missing; without a desktop "<program folder>/save_media/",
// which is not created.
SaveFolder MakeExportFolder(const std::optional<std::string>& desktop, const std::string& program_folder);

// "<desktop>/Zorozoda/Capture/", created (one level, so after the export folder) when missing; without a desktop
// "<program folder>/captured_image/", which is not created.
SaveFolder MakeCaptureFolder(const std::optional<std::string>& desktop, const std::string& program_folder);

}  // namespace tarvix
