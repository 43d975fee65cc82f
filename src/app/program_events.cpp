/*
 * Gives the declared event types their single definition, each with its own id allotted at run
 * time.
 */
#include "app/program_events.h"

wxDEFINE_EVENT(EVT_PLAY_NEXT, wxThreadEvent);
wxDEFINE_EVENT(EVT_GPS_POSITION, wxThreadEvent);
wxDEFINE_EVENT(EVT_TIME_DISPLAY, wxThreadEvent);
wxDEFINE_EVENT(EVT_GSENSOR_VALUES, wxThreadEvent);
wxDEFINE_EVENT(EVT_GSENSOR_GRAPH, wxThreadEvent);
wxDEFINE_EVENT(EVT_MAP_RESIZE, wxThreadEvent);
