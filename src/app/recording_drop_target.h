#pragma once
// Recordings and folders dropped on the main window from a file manager: a recording plays as the open-file
// command plays it, a folder is listed as the open-folder command lists it (and a card's folder becomes the card).
#include <wx/dnd.h>

#include <functional>
#include <string>

namespace tarvix {

class RecordingDropTarget : public wxFileDropTarget {
 public:
  RecordingDropTarget(std::function<void(const std::string& file)> open_file,
                      std::function<void(const std::string& folder)> open_folder);
  // The first dropped item that is a recording (.ts in any case) or a folder is opened; false when none is.
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

 private:
  std::function<void(const std::string&)> open_file_;
  std::function<void(const std::string&)> open_folder_;
};

}  // namespace tarvix
