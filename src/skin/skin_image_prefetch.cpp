#include "skin/skin_image_prefetch.h"

#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace tarvix {
namespace {

namespace fs = std::filesystem;

std::string KeyOf(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The quoted values ending in ".png" (any case) of a skin file, in their order. A plain scan: a regular expression
// over the skin files took several milliseconds of the start.
std::vector<std::string> QuotedPngNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t quote = text.find('"'); quote != std::string::npos;) {
    const std::size_t close = text.find('"', quote + 1);
    if (close == std::string::npos) break;
    const std::string value = text.substr(quote + 1, close - quote - 1);
    std::string ending = value.size() >= 4 ? value.substr(value.size() - 4) : std::string();
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ending == ".png" && value.find_first_of("<>") == std::string::npos) names.push_back(value);
    quote = text.find('"', close + 1);
  }
  return names;
}

// The image files the skin files name, each once, in the skin files' order.
std::vector<std::string> NamedImages(const fs::path& skin_folder) {
  std::vector<fs::path> skin_files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(skin_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("skin_", 0) == 0 && entry.path().extension() == ".xml") skin_files.push_back(entry.path());
  }
  std::sort(skin_files.begin(), skin_files.end());
  std::vector<std::string> images;
  for (const fs::path& file : skin_files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& name : QuotedPngNames(text.str())) {
      const std::string path = KeyOf((skin_folder / name).string());
      if (std::find(images.begin(), images.end(), path) == images.end()) images.push_back(path);
    }
  }
  return images;
}

class Prefetch {
 public:
  explicit Prefetch(std::vector<std::string> files) : files_(std::move(files)) {
    const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  }

  ~Prefetch() {
    stop_ = true;
    for (std::thread& worker : workers_) worker.join();
  }

  bool Take(const std::string& path, wxImage* image) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = ready_.find(KeyOf(path));
    if (found == ready_.end()) return false;
    // The copy shares the pixels (changing it copies them first); the workers never touch a stored image again.
    *image = found->second;
    return true;
  }

 private:
  void Work() {
    wxLogNull quiet;  // a broken file is the reader's to report, when it reads it itself
    for (std::size_t i = next_++; i < files_.size() && !stop_; i = next_++) {
      wxImage image;
      {
        wxFFileInputStream in(files_[i]);
        if (!in.IsOk() || !image.LoadFile(in, wxBITMAP_TYPE_PNG)) continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      ready_.emplace(files_[i], image);
      // This thread's own reference goes while the lock is held: the reference count is not atomic.
      image = wxImage();
    }
  }

  const std::vector<std::string> files_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, wxImage> ready_;
  std::vector<std::thread> workers_;
};

std::mutex running_mutex;
std::unique_ptr<Prefetch> running;

}  // namespace

void StartSkinImagePrefetch(const std::string& skin_folder) {
  std::lock_guard<std::mutex> lock(running_mutex);
  if (!running) running = std::make_unique<Prefetch>(NamedImages(skin_folder));
}

void EndSkinImagePrefetch() {
  std::unique_ptr<Prefetch> ended;
  {
    std::lock_guard<std::mutex> lock(running_mutex);
    ended = std::move(running);
  }
}

bool TakePrefetchedSkinImage(const std::string& path, wxImage* image) {
  std::lock_guard<std::mutex> lock(running_mutex);
  return running && running->Take(path, image);
}

}  // namespace tarvix
