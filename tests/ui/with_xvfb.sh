#!/bin/sh
# Runs a program on a virtual X server; exit status 77 (skipped) without one.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
