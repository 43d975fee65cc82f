#pragma once
// The user's desktop folder from the XDG user folders, and the folders that receive exported recordings and
// snapshots: below the desktop, or below the home folder when the desktop has none.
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
  // The folder could not be made in any of its places; `path` then names the one the user would look in first.
  bool creation_failed = false;
};

// Where exported recordings and snapshots are saved: below the desktop folder when there is one (it must exist),
// else below the home folder. A fresh or server-style account often has no desktop folder; the home folder is the
// place such a user looks for files of their own, and it is named in every message about a failed save.
struct SaveLocations {
  std::optional<std::string> desktop;
  std::string home;
};

// The desktop folder and home folder of the user running the program.
SaveLocations SaveLocationsOfThisUser();

// The export folder "<desktop>/Zorozoda/", or "<home>/Zorozoda/" when it cannot be made below the desktop; each
// missing level is created, never the desktop or home folder itself, and nothing that exists is changed.
SaveFolder MakeExportFolder(const SaveLocations& where);

// The snapshot folder "Zorozoda/Capture/" below the desktop, else below the home folder, made as the export folder.
SaveFolder MakeCaptureFolder(const SaveLocations& where);

// The same for the user running the program, looked up afresh: called right before each save, so that a folder
// removed while the program runs is made again, and one that became available is used.
SaveFolder MakeExportFolder();
SaveFolder MakeCaptureFolder();

// What the user is told when a snapshot could not be written into `folder`, and why when that is known.
std::string SnapshotNotSavedMessage(const std::string& folder, const std::string& reason = {});

}  // namespace tarvix
