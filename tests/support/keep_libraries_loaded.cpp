// Linked into test programs that play recordings, and preloaded into the real program when tests start it.
// Libraries stay loaded until exit: the leak checker can tell that what the media library's plug-ins, decoders
// and drivers leak is theirs (and not ours) only while they are loaded. This definition takes the place of the
// C library's for every library (exported by the link options, or first in line when preloaded).
extern "C" int dlclose(void*) { return 0; }
