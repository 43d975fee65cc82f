// Script calls into the map page: text arguments always arrive as string literals.
#include <gtest/gtest.h>

#include "platform/script_call.h"

namespace tarvix {
namespace {

TEST(ScriptCall, FunctionWithQuotedArguments) {
  // Coordinates are handed over as text, so the page's function receives strings, not numbers.
  EXPECT_EQ(ScriptCall("move_pos", {"37.343898", "127.105998"}), "move_pos(\"37.343898\", \"127.105998\");");
  EXPECT_EQ(ScriptCall("resizeWindow", {"255", "305"}), "resizeWindow(\"255\", \"305\");");
  EXPECT_EQ(ScriptCall("load", {}), "load();");
}

TEST(ScriptCall, ArgumentTextCannotLeaveItsLiteral) {
  // Expected literals include their surrounding quotes. Angle brackets are escaped so that the
  // text cannot end an HTML script element, and U+2028 and U+2029 because older JavaScript ends a
  // line there. The explicit length 3 keeps the NUL inside the string.
  const std::pair<std::string, std::string> cases[] = {
      {"1\"); alert(\"x", R"("1\"); alert(\"x")"},
      {"a\\", R"("a\\")"},
      {"line\nbreak\r\t", R"("line\u000abreak\u000d\u0009")"},
      {"</script>", R"("\u003c/script\u003e")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"\xEC\x84\x9C\xEC\x9A\xB8 '1'", "\"\xEC\x84\x9C\xEC\x9A\xB8 '1'\""},
      {std::string("a\0b", 3), R"("a\u0000b")"},
  };
  for (const auto& [text, literal] : cases) EXPECT_EQ(ScriptStringLiteral(text), literal);
}

TEST(ScriptCall, OnlyPlainFunctionNames) {
  // A rejected name gives an empty script, even if only a trailing newline spoils it.
  for (const char* name : {"", "move pos", "alert(1);move_pos", "1abc", "a.b", "x\n"})
    EXPECT_EQ(ScriptCall(name, {"1"}), "") << name;
  EXPECT_EQ(ScriptCall("$_a1", {}), "$_a1();");
}

}  // namespace
}  // namespace tarvix
