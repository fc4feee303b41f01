#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# scripts/test.sh [PRESET...]   (default: release asan; tsan runs the thread hand-off tests)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
  presets=(release asan)
fi
if [ "${CI:-}" = "true" ]; then
  export TW_WERROR=ON
fi
jobs=$(nproc)

# Window and screenshot tests need a display; give them a virtual one when there is none.
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest "$@"
  else
    ctest "$@"
  fi
}

for preset in "${presets[@]}"; do
  echo "== $preset: build"
  scripts/build.sh "$preset"
  echo "== $preset: test"
  run_ctest --preset "$preset" -j "$jobs"
done
