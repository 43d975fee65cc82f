#pragma once
// Script calls on their way into a browser page that may not be ready for them. Calls go one at a time, in order;
// while they wait, only the latest call of each function is kept (a newer position or size replaces an older one),
// and a call that found the page not ready waits again for the next try.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvix {

struct ScriptCallRequest {
  std::string function;
  std::vector<std::string> arguments;
};

class ScriptCallQueue {
 public:
  // Queues a call; a waiting call of the same function is replaced in its place.
  void Add(ScriptCallRequest call);
  // The next call to send, now in flight; nothing while a call is in flight or none waits.
  std::optional<ScriptCallRequest> TakeNext();
  // The call in flight has run (or failed, which is ignored): it is done.
  void Done();
  // The page was not ready for the call in flight: it waits again at the front, unless a newer call of the same
  // function has arrived meanwhile, which then stands for it.
  void NotReady();
  // Forgets the calls that wait (they were meant for a page that is being replaced); a call in flight stays.
  void DropWaiting() { waiting_.clear(); }

  bool InFlight() const { return in_flight_.has_value(); }
  std::size_t WaitingCount() const { return waiting_.size(); }

 private:
  std::vector<ScriptCallRequest> waiting_;
  std::optional<ScriptCallRequest> in_flight_;
};

// Script source that calls `function` with the arguments as string literals (see ScriptCall) only when the page has
// finished loading and defines the function. It evaluates to true when the call was made, false when the page was
// not ready; an error inside the function surfaces as the evaluation's error. Empty for an invalid function name.
// With a page mark, only the page that carries that mark (window.__tarvixPage, set as each page starts) counts as
// ready: a call meant for a new page never runs in the one it replaces.
std::string ReadyGuardedScriptCall(const ScriptCallRequest& call, std::optional<unsigned> page_mark = std::nullopt);

// Script source that marks a page as it starts (for the guard above).
std::string PageMarkScript(unsigned page_mark);

}  // namespace tarvix
