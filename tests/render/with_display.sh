#!/bin/sh
# Runs a command with a display: the current one, or a fresh virtual one (Xvfb) when there is none.
#
# Under AddressSanitizer the leak check at exit is switched off for these commands only: Mesa's software GL
# and the D-Bus connection SDL opens keep allocations for the life of the process, and the driver is unloaded
# before the check runs, so its frames cannot be told apart from ours. Memory errors are still caught, and the
# renderer's own code is leak-checked by the null-device tests.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"
fi
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
