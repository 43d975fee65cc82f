#pragma once
// Where the program's architecture-independent files are: the skin beside the program in the build folder, or in
// <prefix>/share/tarvix once installed (the program itself lives in <prefix>/lib/tarvix); and Leaflet, copied
// into the build folder, or Debian's own (libjs-leaflet) when installed.
#include <string>

namespace tarvix {

// The folder that holds skin/ for a program in `program_folder`; the program folder itself when neither has it.
std::string DataFolderOf(const std::string& program_folder);

inline constexpr const char* kSystemLeafletFolder = "/usr/share/javascript/leaflet";

// The folder that holds leaflet.js and leaflet.css: <data folder>/leaflet when there is one, else the system's.
std::string LeafletFolderOf(const std::string& data_folder, const std::string& system_folder = kSystemLeafletFolder);

// The folder of the message catalogs (<language>/LC_MESSAGES/tarvix.mo): locale/ beside the program in the build
// folder, else <prefix>/share/locale.
std::string LocaleFolderOf(const std::string& program_folder);

}  // namespace tarvix
