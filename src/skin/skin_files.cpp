/*
 * Turns a location into a stream, a decoded image or text. Both readers copy the whole file into
 * memory through the same opener, and the image reader first takes an image that was already
 * prefetched for the location. Failures come back as a null pointer, a null image or an empty
 * string.
 */
#include "skin/skin_files.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <string>

#include "skin/skin_image_prefetch.h"

namespace tarvix {

std::unique_ptr<wxInputStream> OpenSkinFile(const wxString& location) {
  if (location.empty()) return nullptr;
  if (wxFileName::FileExists(location)) {
    auto file = std::make_unique<wxFFileInputStream>(location);
    // An existing file that fails to open ends here and is not retried through the virtual file
    // system.
    if (file->IsOk()) return file;
    return nullptr;
  }
  wxFileSystem fs;
  std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
  if (!file) return nullptr;
  // The stream must be detached, because the wxFSFile deletes the stream it still owns when it
  // goes out of scope on return.
  return std::unique_ptr<wxInputStream>(file->DetachStream());
}

namespace {

// The whole file in memory; false when it cannot be opened.
bool ReadWhole(const wxString& location, wxMemoryOutputStream& buffer) {
  const std::unique_ptr<wxInputStream> file = OpenSkinFile(location);
  if (!file) return false;
  buffer.Write(*file);
  return true;
}

}  // namespace

wxImage ReadSkinImageFile(const wxString& location) {
  wxImage prefetched;
  if (TakePrefetchedSkinImage(location.utf8_string(), &prefetched)) return prefetched;
  wxLogNull quiet;
  // Held in memory so that format detection can look ahead even in archive entries, which cannot seek.
  wxMemoryOutputStream buffer;
  if (!ReadWhole(location, buffer)) return wxImage();
  wxMemoryInputStream data(buffer);
  wxImage image;
  if (!image.LoadFile(data, wxBITMAP_TYPE_ANY)) return wxImage();
  return image;
}

wxString ReadSkinTextFile(const wxString& location) {
  wxLogNull quiet;
  wxMemoryOutputStream buffer;
  if (!ReadWhole(location, buffer)) return wxString();
  std::string text(buffer.GetSize(), '\0');
  buffer.CopyTo(text.data(), text.size());
  // Passing the length keeps text after an embedded zero byte.
  return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace tarvix
