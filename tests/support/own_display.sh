#!/usr/bin/env bash
# Runs one window test program on an X server, a session bus and a home folder of its own, so that ctest can run
# many of them at once: no window manager, focus, desktop folder, settings or bus name is shared between them.
# ctest starts every window test through this (see tests/CMakeLists.txt); listing the tests needs no display.
#   own_display.sh PROGRAM [ARGS...]
set -uo pipefail

for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "$@"
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvix-display.XXXXXX") || exit 2
xvfb_pid=""
test_pid=""
finish() {
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null && wait "$test_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# The server picks a free display number itself and writes it once it accepts clients: no race between
# many servers started at once, and no guessing when it is ready.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
display=""
read -r -t 120 display <"$scratch/display"
if [ -z "$display" ]; then
  echo "own_display.sh: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 2
fi

mkdir -m 700 "$scratch/home" "$scratch/runtime"
# The server asks for no cookie. XAUTHORITY is named all the same: without it, libXau builds the file's name in
# one static buffer on each connection, which threads opening connections at once race on.
export DISPLAY=":$display" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XAUTHORITY="$scratch/Xauthority"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME \
  XDG_DESKTOP_DIR

# A bus of its own: without one, a library that asks for the session bus makes libdbus "autolaunch" one by forking
# the many-threaded test process, and under the sanitizers that fork can deadlock for good.
# Run in the background so that a TERM from ctest's time limit ends the test and the server at once.
run_test() {
  dbus-run-session -- "$@" >"$scratch/output" 2>&1 &
  test_pid=$!
  wait "$test_pid"
  status=$?
  test_pid=""
  cat "$scratch/output"
}

# The leak checker's own thread sometimes crashes while it stops a test's many threads at their exit, on a busy
# machine ("Tracer caught signal 11", a known fault of the sanitizer runtime). The test itself passed and no leak was
# looked at, so it runs once more; any other failure stands.
checker_crashed() {
  grep -q "^Tracer caught signal" "$scratch/output" &&
    grep -q "LeakSanitizer has encountered a fatal error" "$scratch/output" &&
    grep -q "^\[  PASSED  \]" "$scratch/output" && ! grep -q "^\[  FAILED  \]" "$scratch/output"
}

run_test "$@"
if [ "$status" -ne 0 ] && checker_crashed; then
  echo "own_display.sh: the leak checker crashed after the test passed; running the test once more" >&2
  run_test "$@"
fi
exit "$status"
