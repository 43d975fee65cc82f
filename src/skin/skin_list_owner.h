#pragma once
// What the skinned list needs of the window that owns it (the main window): a place for the clicked row's name,
// the time of the last list action, and a queue for the list's events.
#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>

class wxSkinListOwner {
 public:
  virtual ~wxSkinListOwner() = default;

  // Receives the name of the row hit, before the list's event is queued.
  virtual void SetSelectedName(const wxString& name) = 0;
  // Tick count of the last list action that was reported; 0 before the first.
  virtual std::int64_t GetLastListActionTime() const = 0;
  virtual void SetLastListActionTime(std::int64_t ticks) = 0;
  // The handler whose queue receives EVT_LIST_SELECT and EVT_LIST_OPEN.
  virtual wxEvtHandler* GetListEventHandler() = 0;
};
