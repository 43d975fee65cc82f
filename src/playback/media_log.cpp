#include "playback/media_log.h"

#include <dlfcn.h>
#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/log_text.h"

namespace tarvix {

namespace {

// One budget for every player of the process; the library calls from its many threads.
std::mutex& BudgetMutex() {
  static std::mutex mutex;
  return mutex;
}

LogBudget& Budget() {
  static LogBudget budget;
  return budget;
}

// Writes a message within the budget; the last of its kind says so.
void WriteWithinBudget(const std::string& message) {
  LogBudget::Verdict verdict;
  {
    std::lock_guard<std::mutex> lock(BudgetMutex());
    verdict = Budget().Consider(message, LogBudget::Clock::now());
  }
  if (verdict == LogBudget::Verdict::kDrop) return;
  const char* last = verdict == LogBudget::Verdict::kWriteLastOfItsKind ? " (no more messages like this)" : "";
  std::fprintf(stderr, "tarvix: media library: %s%s\n", SafeLogText(message).c_str(), last);
}

// The sound library's own error lines (it writes them itself, past the media library's log: every retry of a missing
// sound device wrote three) go the same way. Its handler type, as alsa/error.h declares it.
extern "C" void WriteSoundLibraryMessage(const char* file, int line, const char* function, int error,
                                         const char* format, ...) {
  (void)file;
  (void)line;
  (void)error;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  WriteWithinBudget(std::string("ALSA ") + (function ? function : "") + ": " + text);
}

void QuietSoundLibrary() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // The library the media library's sound output loads later is this same one; it stays loaded.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(&WriteSoundLibraryMessage);
}

void WriteMediaMessage(void*, int level, const libvlc_log_t* context, const char* format, va_list arguments) {
  static const bool diagnostics = DiagnosticsWanted();
  if (level < (diagnostics ? LIBVLC_WARNING : LIBVLC_ERROR)) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  const char* module = nullptr;
  const char* file = nullptr;
  unsigned line = 0;
  libvlc_log_get_context(context, &module, &file, &line);
  WriteWithinBudget(std::string(module ? module : "media") + ": " + text);
}

}  // namespace

void RouteMediaLog(libvlc_instance_t* instance) {
  static std::once_flag sound_library;
  std::call_once(sound_library, QuietSoundLibrary);
  if (instance != nullptr) libvlc_log_set(instance, &WriteMediaMessage, nullptr);
}

}  // namespace tarvix
