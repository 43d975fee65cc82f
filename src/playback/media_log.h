#pragma once
// The media library's own messages, which it would otherwise write to standard error by the thousand (with no sound
// device, tens of megabytes in a session): only its errors (its warnings too with TARVIX_DIAGNOSTICS set), each
// kind a few times, within the program's log budget, with names made safe for a terminal.
struct libvlc_instance_t;

namespace tarvix {

void RouteMediaLog(libvlc_instance_t* instance);

}  // namespace tarvix
