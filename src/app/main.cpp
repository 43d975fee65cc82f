// Program entry: X11 threading must be switched on before the toolkit or the media library touch the display.
#include <wx/app.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "app/tarvix_app.h"
#include "platform/x11_threads.h"

wxIMPLEMENT_APP_NO_MAIN(TarvixApp);

namespace {

// Names of files and arguments are UTF-8 on this platform whatever the locale says; under a non-UTF-8 locale
// (such as the bare "C" of a service) the toolkit would misread a Korean recording name on the command line.
void UseUtf8CharacterType() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8")) setenv("LC_CTYPE", "C.UTF-8", 1);
}

}  // namespace

int main(int argc, char** argv) {
  UseUtf8CharacterType();
  tarvix::EnableX11Threads();
  return wxEntry(argc, argv);
}
