#pragma once
// A call of a page script function with text arguments, written as script source in which every argument is a
// quoted string literal, so that no argument text can change what the script does.
#include <string>
#include <vector>

namespace tarvix {

// `text` as a double-quoted script string literal.
std::string ScriptStringLiteral(const std::string& text);

// "name(\"a\", \"b\");" for a plain function name; empty when `name` is not a plain identifier.
std::string ScriptCall(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace tarvix
