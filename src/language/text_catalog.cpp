/*
 * Holds one process-wide translation function and passes texts through it, and fills values into
 * patterns. The function pointer is the only shared state, and it is atomic, so it can be replaced
 * while other threads translate.
 */
#include "language/text_catalog.h"

#include <atomic>
#include <cctype>
#include <vector>

namespace tarvix {

namespace {

std::atomic<Translation> installed{nullptr};

}  // namespace

void SetTranslation(Translation translation) { installed.store(translation); }

std::string Tr(const char* english) {
  // Loaded once, so the null test and the call see the same pointer even if another is installed
  // in between.
  const Translation translation = installed.load();
  return translation ? translation(english) : std::string(english);
}

std::string FillText(const std::string& pattern, std::initializer_list<std::string> values) {
  const std::vector<std::string> given(values);
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    if (pattern[i + 1] == '%') {
      text += '%';
      ++i;
      continue;
    }
    if (pattern[i + 1] == 's') {
      if (next < given.size()) text += given[next];
      // Counts even when no value is left; numbered placeholders do not move it.
      ++next;
      ++i;
      continue;
    }
    std::size_t digits = i + 1;
    while (digits < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[digits]))) ++digits;
    if (digits > i + 1 && digits + 1 < pattern.size() && pattern[digits] == '$' && pattern[digits + 1] == 's') {
      const std::size_t index = std::stoul(pattern.substr(i + 1, digits - i - 1));
      if (index >= 1 && index <= given.size()) text += given[index - 1];
      // Rests on the "s", and the loop steps past it: "%2$s" appends given[1].
      i = digits + 1;
      continue;
    }
    // Not a placeholder: the sign stays, and the next turns copy what follows, so "%d" comes out
    // as "%d".
    text += '%';
  }
  return text;
}

}  // namespace tarvix
