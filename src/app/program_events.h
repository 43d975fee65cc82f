#pragma once
// The program's own event types. Players post most of them from the media library's threads; every one is handled
// on the GUI thread by the main window, in posting order. Values computed off the GUI thread travel inside the event
// (wxThreadEvent payloads are copied safely across threads). The file list's click and double-click events are
// declared with the list control.
#include <wx/event.h>

wxDECLARE_EVENT(EVT_PLAY_NEXT, wxThreadEvent);       // player 0 reached the end of its recording
wxDECLARE_EVENT(EVT_GPS_POSITION, wxThreadEvent);    // show a GPS fix and move the map marker
wxDECLARE_EVENT(EVT_TIME_DISPLAY, wxThreadEvent);    // refresh the time texts and the loading bar
wxDECLARE_EVENT(EVT_GSENSOR_VALUES, wxThreadEvent);  // show a G-sensor sample
wxDECLARE_EVENT(EVT_GSENSOR_GRAPH, wxThreadEvent);   // redraw the G-sensor graph and its marker
wxDECLARE_EVENT(EVT_MAP_RESIZE, wxThreadEvent);      // tell the map page its new size

// Event-table entry for one of the program's own event types (from any window id).
#define EVT_PROGRAM_EVENT(type, func) wx__DECLARE_EVT0(type, wxThreadEventHandler(func))
