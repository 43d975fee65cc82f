/*
 * Turns a line-based description into a tree of boxes, windows and spaces. ParseLayout splits each
 * line into words, builds one item from them and keeps unfinished boxes on a stack; "end" moves
 * the innermost box into its parent or makes it the root. The first problem stops the parse, and
 * the result then carries a message and line number in place of a tree. LayoutWindowNames walks a
 * finished tree.
 */
#include "skin/layout_format.h"

#include <charconv>
#include <set>

namespace tarvix {
namespace {

// One limit for space sizes, proportions and borders, since all three are read by ReadLength.
constexpr std::int32_t kLargestLength = 8192;

// The words are views into the caller's text, so that text must outlive them. A carriage return
// counts as blank, which lets files with CR LF line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
  // A '#' starts a comment even in the middle of a word, so a window name cannot contain one.
  if (const auto comment = line.find('#'); comment != std::string_view::npos) line = line.substr(0, comment);
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A whole non-negative number no larger than kLargestLength.
std::optional<std::int32_t> ReadLength(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12px"
  // instead of reading it as 12.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kLargestLength)
    return std::nullopt;
  return value;
}

// Reads the options after the item's leading words; an empty text when they are all understood.
std::string ReadOptions(const std::vector<std::string_view>& words, std::size_t first, LayoutItem& item) {
  // Options may come in any order; when a number is given twice, the later one stands.
  for (std::size_t i = first; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word == "expand") {
      item.expand = true;
    } else if (word == "centre" || word == "center") {
      item.centre = true;
    } else if (word.substr(0, 11) == "proportion=" || word.substr(0, 7) == "border=") {
      // Just two prefixes reach this branch, so the first letter tells them apart.
      const bool is_proportion = word[0] == 'p';
      const auto value = ReadLength(word.substr(word.find('=') + 1));
      if (!value) return "bad number in \"" + std::string(word) + "\"";
      (is_proportion ? item.proportion : item.border) = *value;
    } else {
      return "unknown option \"" + std::string(word) + "\"";
    }
  }
  return {};
}

// A parent is visited before its children and children in their order, so names come out in the
// order of the text.
void CollectNames(const LayoutItem& item, std::vector<std::string>& names) {
  if (item.kind == LayoutItem::Kind::Window) names.push_back(item.name);
  for (const LayoutItem& child : item.children) CollectNames(child, names);
}

}  // namespace

LayoutParseResult ParseLayout(std::string_view text) {
  LayoutParseResult result;
  std::vector<LayoutItem> open;  // boxes not yet closed, outermost first
  std::set<std::string> names;
  int line_number = 0;
  // Captures by reference, so the error gets the number of the line being read at the time of the
  // call. The root is dropped so that no failed parse hands back a tree.
  const auto fail = [&](std::string message) {
    result.root.reset();
    result.error = std::move(message);
    result.error_line = line_number;
    return result;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string_view> words = Words(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (words.empty()) continue;
    const std::string_view keyword = words[0];
    // Blank and comment lines were skipped above, so they are still allowed after the outermost
    // box.
    if (result.root) return fail("text after the outermost box");
    if (keyword == "end") {
      if (words.size() > 1) return fail("\"end\" takes nothing after it");
      if (open.empty()) return fail("\"end\" without an open box");
      // Moved out before pop_back destroys the element; afterwards open.back() is the parent.
      LayoutItem closed = std::move(open.back());
      open.pop_back();
      if (open.empty()) {
        result.root = std::move(closed);
      } else {
        open.back().children.push_back(std::move(closed));
      }
      continue;
    }
    LayoutItem item;
    std::size_t options = 1;
    if (keyword == "vertical" || keyword == "horizontal") {
      item.kind = keyword == "vertical" ? LayoutItem::Kind::VerticalBox : LayoutItem::Kind::HorizontalBox;
    } else if (keyword == "window" || keyword == "space") {
      if (open.empty()) return fail("\"" + std::string(keyword) + "\" outside a box");
      if (words.size() < 2) return fail("\"" + std::string(keyword) + "\" needs a value");
      // The second word is the name or size, so options begin at the third.
      options = 2;
      if (keyword == "window") {
        item.kind = LayoutItem::Kind::Window;
        item.name = std::string(words[1]);
        // The set covers the whole layout, so a name may not recur even in a different box.
        if (!names.insert(item.name).second) return fail("window \"" + item.name + "\" appears twice");
      } else {
        item.kind = LayoutItem::Kind::Space;
        const auto size = ReadLength(words[1]);
        if (!size) return fail("bad space size \"" + std::string(words[1]) + "\"");
        item.size = *size;
      }
    } else {
      return fail("unknown item \"" + std::string(keyword) + "\"");
    }
    if (std::string error = ReadOptions(words, options, item); !error.empty()) return fail(std::move(error));
    if (item.kind == LayoutItem::Kind::VerticalBox || item.kind == LayoutItem::Kind::HorizontalBox) {
      open.push_back(std::move(item));
    } else {
      // open cannot be empty here, because a window or space outside a box was refused above.
      open.back().children.push_back(std::move(item));
    }
  }
  // Errors found after the loop carry the last line's number, which belongs to an empty line when
  // the text ends with a line break.
  if (!open.empty()) return fail("a box is not closed with \"end\"");
  if (!result.root) return fail("no box");
  return result;
}

std::vector<std::string> LayoutWindowNames(const LayoutItem& root) {
  std::vector<std::string> names;
  CollectNames(root, names);
  return names;
}

}  // namespace tarvix
