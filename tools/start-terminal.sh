#!/usr/bin/env bash
# Starts the built terminal program.
set -euo pipefail
program=$1; shift
if [ ! -x "$program" ]; then
  echo "The terminal window is not part of this build yet; the engine and its tests are (bash tools/test.sh)."
  exit 0
fi
exec "$program" "$@"
