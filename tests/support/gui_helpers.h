#pragma once
// Helpers for window tests: let the toolkit process pending work, read pixels back.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace tarvix::test {

// Runs the toolkit's pending events (and idle handlers) once.
inline void Pump() {
  for (int i = 0; i < 20 && wxTheApp->Pending(); ++i) wxTheApp->Dispatch();
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// Pumps events until the condition holds or the time runs out; returns the condition's last value.
inline bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tarvix::test
