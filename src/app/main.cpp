// Program entry: the toolkit's display back end is chosen, and X11 threading switched on, before the toolkit or the
// media library touch the display.
#include <wx/app.h>

#include "app/tarvix_app.h"
#include "app/wide_arguments.h"
#include "platform/gdk_backend.h"
#include "platform/memory_release.h"
#include "platform/x11_threads.h"

wxIMPLEMENT_APP_NO_MAIN(TarvixApp);

int main(int argc, char** argv) {
  tarvix::LimitHeapArenas();
  tarvix::SelectX11BackendUnlessChosen();
  tarvix::EnableX11Threads();
  WideArguments arguments(argc, argv);
  return wxEntry(arguments.Count(), arguments.Values());
}
