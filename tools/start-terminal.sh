#!/usr/bin/env bash
# Starts the built terminal program, when there is a screen to show its window on.
set -euo pipefail
program=$1; shift
if [ ! -x "$program" ]; then
  echo "start-terminal: $program was not built" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no screen to show the terminal's window on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Run it from a desktop session, or on a virtual screen:  xvfb-run bash tools/run.sh"
  exit 0
fi
exec "$program" "$@"
