// Address-sanitizer builds only: the program's own defaults for the sanitizer, under whatever ASAN_OPTIONS add.
//
// intercept_tls_get_addr=0: this compiler's sanitizer runtime cannot find the size of a dynamic TLS block that the
// C library took from malloc (its guess of the C library's chunk layout is wrong for glibc 2.36). It records a
// made-up range, and the leak check at exit reads it and crashes; the web engine's threads make such blocks when
// the toolkit has no OpenGL. Those blocks are heap chunks the leak check scans anyway, reached through the
// thread's DTV, so nothing goes unseen.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
