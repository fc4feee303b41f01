#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release tumblewick
exec build/release/app/tumblewick "$@"
