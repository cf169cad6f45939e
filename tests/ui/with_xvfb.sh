#!/bin/sh
# Runs a program on a virtual X server; with --window-manager first, under the
# openbox window manager, which frames and places the windows as a desktop
# does; with --screen WxH (after it, if both are given), on a screen of that
# size instead of 1024x768. Exit status 77 (skipped) when what it needs is not
# installed.
wm=""
if [ "$1" = "--window-manager" ]; then
  wm=1
  shift
fi
screen="1024x768"
if [ "$1" = "--screen" ]; then
  screen="$2"
  shift 2
fi
if [ "$1" = "--inside" ]; then
  # On the virtual server: start openbox, wait until it is up, run the program.
  shift
  ready=$(mktemp -u)
  openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
  openbox_pid=$!
  tries=0
  while [ ! -e "$ready" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  "$@"
  status=$?
  kill "$openbox_pid" 2>/dev/null
  rm -f "$ready"
  exit $status
fi
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
if [ -n "$wm" ]; then
  command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 ${screen}x24" sh "$0" --inside "$@"
fi
exec xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
