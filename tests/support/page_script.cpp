/*
 * Turns WebKit's asynchronous script evaluation into a blocking call: the caller runs the default
 * GLib main context until the callback marks a shared heap record as done.
 */
#include "support/page_script.h"

#include <webkit2/webkit2.h>
#include <wx/webview.h>

#include <chrono>
#include <optional>

namespace tarvix::test {

namespace {

struct Answer {
  bool done = false;
  std::optional<std::string> text;
};

// Runs from the main context that EvaluateInPage iterates. An error leaves text unset, which the
// caller reports as "(failed)", while an empty result stays an empty string.
void Finished(GObject* source, GAsyncResult* result, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (error) {
    g_error_free(error);
  } else if (value) {
    gchar* text = jsc_value_to_string(value);
    answer->text = text ? text : "";
    g_free(text);
  }
  if (value) g_object_unref(value);
  answer->done = true;
}

}  // namespace

std::string EvaluateInPage(wxWebView* view, const std::string& script, int timeout_ms) {
  auto* web_view = view ? static_cast<WebKitWebView*>(view->GetNativeBackend()) : nullptr;
  if (!web_view) return "(failed)";
  // Kept alive until WebKit answers, also when the wait below gives up first.
  auto* answer = new Answer;
  webkit_web_view_evaluate_javascript(web_view, script.c_str(), -1, nullptr, nullptr, nullptr, Finished, answer);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!answer->done && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  if (!answer->done) return "(failed)";  // the answer still comes; the small record is left to it
  const std::string text = answer->text.value_or("(failed)");
  // Freed only once done is set, because Finished holds the same pointer and would otherwise write
  // to released memory.
  delete answer;
  return text;
}

}  // namespace tarvix::test
