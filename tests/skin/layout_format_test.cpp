// Layout files: nested boxes of named windows and spaces, and the mistakes a skin author can make in them.
#include "skin/layout_format.h"

#include <gtest/gtest.h>

namespace tarvix {
namespace {

// The text mixes in what a hand-edited file may hold: indentation, a whole-line comment, a comment
// behind an item and one line with a Windows line ending. None of these may end up in a name or an
// option.
TEST(LayoutFormat, ReadsNestedBoxesWithTheirOptions) {
  const LayoutParseResult result = ParseLayout(
      "# the main window\n"
      "vertical\n"
      "  window txt_title border=4 centre\n"
      "  horizontal proportion=1 expand\n"
      "    window img_list proportion=2 expand\r\n"
      "    space 8\n"
      "    window sln_scroll  # the scroll bar\n"
      "  end\n"
      "end\n");
  // Fatal, because the next line dereferences root; the parser's error is printed if there is
  // none.
  ASSERT_TRUE(result.root) << result.error;
  const LayoutItem& root = *result.root;
  EXPECT_EQ(LayoutItem::Kind::VerticalBox, root.kind);
  ASSERT_EQ(2u, root.children.size());
  const LayoutItem& title = root.children[0];
  EXPECT_EQ("txt_title", title.name);
  EXPECT_EQ(4, title.border);
  EXPECT_TRUE(title.centre);
  const LayoutItem& row = root.children[1];
  EXPECT_EQ(LayoutItem::Kind::HorizontalBox, row.kind);
  EXPECT_EQ(1, row.proportion);
  EXPECT_TRUE(row.expand);
  ASSERT_EQ(3u, row.children.size());
  EXPECT_EQ(2, row.children[0].proportion);
  EXPECT_EQ(LayoutItem::Kind::Space, row.children[1].kind);
  EXPECT_EQ(8, row.children[1].size);
  // Names come out in file order across nested boxes, and the space between the two inner windows
  // adds none.
  EXPECT_EQ((std::vector<std::string>{"txt_title", "img_list", "sln_scroll"}), LayoutWindowNames(root));
}

TEST(LayoutFormat, ReportsTheLineOfAMistake) {
  struct Case {
    const char* text;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {"", 1, "no box"},
      {"vertical\nwindow a\n", 3, "a box is not closed with \"end\""},
      {"end\n", 1, "\"end\" without an open box"},
      {"window a\n", 1, "\"window\" outside a box"},
      {"vertical\nwindow\nend\n", 2, "\"window\" needs a value"},
      {"vertical\nwindow a\nwindow a\nend\n", 3, "window \"a\" appears twice"},
      {"vertical\nspace -3\nend\n", 2, "bad space size \"-3\""},
      {"vertical\nspace 99999999999\nend\n", 2, "bad space size \"99999999999\""},
      {"vertical\nwindow a proportion=x\nend\n", 2, "bad number in \"proportion=x\""},
      {"vertical\nwindow a stretch\nend\n", 2, "unknown option \"stretch\""},
      {"vertical\ngrid\nend\n", 2, "unknown item \"grid\""},
      {"vertical\nend\nvertical\nend\n", 3, "text after the outermost box"},
      {"vertical\nend now\n", 2, "\"end\" takes nothing after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LayoutParseResult result = ParseLayout(c.text);
    // A failed parse returns no partial tree, even when boxes were already read before the
    // mistake.
    EXPECT_FALSE(result.root);
    EXPECT_EQ(c.error, result.error);
    EXPECT_EQ(c.line, result.error_line);
  }
}

}  // namespace
}  // namespace tarvix
