#pragma once
// Reading a browser pane's page in window tests: a script evaluated through WebKit itself, as the program calls
// the page. (The toolkit's own RunScript wraps the script in eval, which the map pages' policy forbids.)
#include <string>

class wxWebView;

namespace tarvix::test {

// The value of the script's last expression as text, once WebKit has run it; "(failed)" when it threw, the page
// refused it, or no answer came within the timeout.
std::string EvaluateInPage(wxWebView* view, const std::string& script, int timeout_ms = 10000);

}  // namespace tarvix::test
