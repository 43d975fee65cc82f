#pragma once
// Reading skin files and images from plain paths and from archive locations ("...skin.zip#zip:name").
#include <wx/image.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>

namespace tarvix {

// Opens a plain file directly (its name may hold characters that the virtual file system reads as syntax, such as
// '#' or '%'), anything else through the virtual file system; nullptr when it cannot be opened.
std::unique_ptr<wxInputStream> OpenSkinFile(const wxString& location);

// Decodes an image of any known format, without a mask; a null image when it cannot be read. Quiet: nothing is
// logged for missing or broken files.
wxImage ReadSkinImageFile(const wxString& location);

// The whole file as text (UTF-8), empty when it cannot be read. Quiet like ReadSkinImageFile.
wxString ReadSkinTextFile(const wxString& location);

}  // namespace tarvix
