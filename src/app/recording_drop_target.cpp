/*
 * Walks the dropped names in order and hands the first usable one to one of two callbacks. It
 * stops there, so later items of the same drop are ignored.
 */
#include "app/recording_drop_target.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "library/recording_name.h"
#include "app/file_list_view.h"

namespace tarvix {

RecordingDropTarget::RecordingDropTarget(std::function<void(const std::string&)> open_file,
                                         std::function<void(const std::string&)> open_folder)
    : open_file_(std::move(open_file)), open_folder_(std::move(open_folder)) {}

bool RecordingDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  for (const wxString& name : names) {
    const std::string path = ToFileName(name);
    std::error_code error;
    // With an error_code these checks return false instead of throwing, so an item that cannot be
    // examined is passed over.
    if (std::filesystem::is_directory(path, error)) {
      open_folder_(path);
      return true;
    }
    const std::string file_name = std::filesystem::path(path).filename().string();
    if (std::filesystem::is_regular_file(path, error) && IsRecordingFileName(file_name) &&
        FileTypeOfName(file_name) == FileType::Ts) {
      open_file_(path);
      return true;
    }
  }
  return false;
}

}  // namespace tarvix
