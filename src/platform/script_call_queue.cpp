/*
 * Holds script calls until a page can take them, with at most one waiting call per function and
 * one in flight. The owner sends what TakeNext returns, wrapped by ReadyGuardedScriptCall, and
 * must report back with Done or NotReady before TakeNext yields another.
 */
#include "platform/script_call_queue.h"

#include <algorithm>
#include <utility>

#include "platform/script_call.h"

namespace tarvix {

namespace {

std::vector<ScriptCallRequest>::iterator FindFunction(std::vector<ScriptCallRequest>& calls,
                                                      const std::string& function) {
  return std::find_if(calls.begin(), calls.end(),
                      [&](const ScriptCallRequest& call) { return call.function == function; });
}

}  // namespace

void ScriptCallQueue::Add(ScriptCallRequest call) {
  const auto same = FindFunction(waiting_, call.function);
  if (same != waiting_.end()) {
    // Only the arguments change, so the place in line stays: f(1), g(1), f(2) leaves f(2), g(1).
    same->arguments = std::move(call.arguments);
    return;
  }
  waiting_.push_back(std::move(call));
}

std::optional<ScriptCallRequest> ScriptCallQueue::TakeNext() {
  if (in_flight_ || waiting_.empty()) return std::nullopt;
  in_flight_ = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  // Returns a copy; the original stays in flight so that NotReady can queue it again.
  return in_flight_;
}

void ScriptCallQueue::Done() { in_flight_.reset(); }

void ScriptCallQueue::NotReady() {
  if (!in_flight_) return;
  if (FindFunction(waiting_, in_flight_->function) == waiting_.end())
    waiting_.insert(waiting_.begin(), std::move(*in_flight_));
  // Cleared last, as the lookup and the move above still use it.
  in_flight_.reset();
}

std::string ReadyGuardedScriptCall(const ScriptCallRequest& call, std::optional<unsigned> page_mark) {
  const std::string body = ScriptCall(call.function, call.arguments);
  if (body.empty()) return {};
  // A page without a mark is refused as well, since undefined never equals a number.
  const std::string other_page =
      page_mark ? " || window.__tarvixPage !== " + std::to_string(*page_mark) : std::string();
  // The name is a plain identifier here (ScriptCall checked it), so it can stand in the typeof test.
  return "(function () { if (document.readyState !== \"complete\"" + other_page + " || typeof " + call.function +
         " !== \"function\") return false; " + body + " return true; })()";
}

std::string PageMarkScript(unsigned page_mark) { return "window.__tarvixPage = " + std::to_string(page_mark) + ";"; }

}  // namespace tarvix
