/*
 * The lookups test for a marker folder or file with calls that report errors instead of throwing,
 * so an unreadable place counts as absent; the last candidate is returned even if nothing is
 * there.
 */
#include "platform/data_folder.h"

#include <filesystem>
#include <system_error>

namespace tarvix {
namespace fs = std::filesystem;

std::string DataFolderOf(const std::string& program_folder) {
  std::error_code error;
  if (fs::is_directory(fs::path(program_folder) / "skin", error)) return program_folder;
  // From "/usr/lib/tarvix" this gives "/usr/share/tarvix", worked out on the text alone without
  // following links.
  const fs::path installed = (fs::path(program_folder) / ".." / ".." / "share" / "tarvix").lexically_normal();
  if (fs::is_directory(installed / "skin", error)) return installed.string();
  return program_folder;
}

std::string LeafletFolderOf(const std::string& data_folder, const std::string& system_folder) {
  std::error_code error;
  const fs::path own = fs::path(data_folder) / "leaflet";
  // Tests the script, so an empty leaflet folder is passed over.
  if (fs::is_regular_file(own / "leaflet.js", error)) return own.string();
  return system_folder;
}

std::string LocaleFolderOf(const std::string& program_folder) {
  std::error_code error;
  const fs::path own = fs::path(program_folder) / "locale";
  if (fs::is_directory(own, error)) return own.string();
  return (fs::path(program_folder) / ".." / ".." / "share" / "locale").lexically_normal().string();
}

}  // namespace tarvix
