#pragma once
// The one way a background job hands its result to a window: the continuation runs on the GUI thread, and only
// while the window still exists. Made on the GUI thread (where the window is watched by a weak reference); the
// function it returns may then be called from any thread, any number of times, with the continuation's arguments,
// which are copied over. A job that outlives its window simply reports to no one.
#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>
#include <utility>

namespace tarvix {

namespace then_on_window_detail {

using WindowWatch = std::shared_ptr<const wxWeakRef<wxWindow>>;

// The weak reference is registered with the window on the GUI thread, so it is also let go there, wherever its
// last holder goes. The call that lets it go owns it: a call the program ends before running still frees it.
inline WindowWatch Watch(wxWindow& window) {
  return WindowWatch(new wxWeakRef<wxWindow>(&window), [](const wxWeakRef<wxWindow>* watch) {
    if (wxThread::IsMain() || !wxTheApp) {
      delete watch;
    } else {
      wxTheApp->CallAfter([owned = std::shared_ptr<const wxWeakRef<wxWindow>>(watch)] {});
    }
  });
}

}  // namespace then_on_window_detail

template <typename Continuation>
auto ThenOnWindow(wxWindow& window, Continuation continuation) {
  return [watch = then_on_window_detail::Watch(window), continuation = std::move(continuation)](auto... arguments) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([watch, continuation, arguments...]() mutable {
      if (watch->get()) continuation(std::move(arguments)...);
    });
  };
}

}  // namespace tarvix
