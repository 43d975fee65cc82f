// Linked into test programs that play recordings. Libraries stay loaded until exit: the leak checker can tell
// that what the media library's plug-ins, decoders and drivers leak is theirs (and not ours) only while they are
// loaded. The executable's definition takes the place of the C library's for every library (exported by the
// link options).
extern "C" int dlclose(void*) { return 0; }

// Leaks of the video output's drawing libraries (beside those of the shared suppressions file).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libplacebo.so\n"
         "leak:/dri/\n";
}
