#!/usr/bin/env bash
# One entry for newcomers and CI:
#   ./build.sh run    install what is missing, build, start the viewer on a demo card
#   ./build.sh test   install what is missing, build, run every test (plain and sanitizer builds)
#   ./build.sh package  install what is missing, build, make the Debian package tarvix_<version>_amd64.deb here
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ clang cmake ninja-build pkg-config
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libgtk-3-dev
  libvlc-dev libvlc-bin vlc-plugin-base vlc-plugin-video-output
  libwebkit2gtk-4.0-dev libgtest-dev ffmpeg xvfb xauth xdotool imagemagick openbox
  libavformat-dev libavcodec-dev libavfilter-dev libswscale-dev libswresample-dev libavutil-dev
  fonts-nanum fonts-dejavu-core xdg-user-dirs dbus libjs-leaflet
  zenity weston xwayland dpkg-dev lintian desktop-file-utils appstream
  libglib2.0-bin libxml2-utils gpsbabel nlohmann-json3-dev python3 poppler-utils nettle-dev libcairo2-dev libpango1.0-dev python3-gpxpy
  pulseaudio pulseaudio-utils gettext librsvg2-bin)
JOBS=$(nproc)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {  # build-dir [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

on_display() {  # runs a command on the current display, or on a private Xvfb when there is none
  if [ -n "${DISPLAY:-}" ] && [ -z "${TARVIX_FORCE_XVFB:-}" ]; then "$@"
  else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

# Each test has its own time limit; --timeout bounds any test that was registered without one. Window and playback
# tests run in parallel with the core tests: each starts on an X server and session bus of its own
# (tests/support/own_display.sh).
run_tests() {  # build-dir [ctest args...]
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$JOBS" "$@"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build build
    if [ -x build/make-recording ]; then
      [ -d build/demo-card ] || build/make-recording demo-card build/demo-card
      first=$(find build/demo-card -name '*.ts' | sort | head -n 1)
      on_display build/tarvix ${first:+"$first"}
    else
      on_display build/tarvix
    fi
    ;;
  test)
    install_missing
    configure_and_build build
    run_tests build
    # Sanitizer build of the whole suite: memory errors, leaks and undefined behaviour fail it.
    configure_and_build build-asan -DTARVIX_SANITIZE=address,undefined
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1 \
      run_tests build-asan
    # Thread sanitizer: only the tests made for it (player events and telemetry across threads).
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIX_SANITIZE=thread >/dev/null
    cmake --build build-tsan -j "$JOBS" --target playback_thread_tests main_window_thread_tests
    TSAN_OPTIONS=suppressions=$PWD/tests/support/tsan.supp run_tests build-tsan -L tsan
    ;;
  package)
    install_missing
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$JOBS" --target package_contents
    rm -f build/package/*.deb
    (cd build && cpack >/dev/null)
    cp build/package/tarvix_*.deb .
    ls tarvix_*.deb
    ;;
  *)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
