#!/usr/bin/env bash
# Runs a command under a virtual X server of its own, with the environment
# every window test uses: X11 GTK, no accessibility bus, the simple input
# method, SDL's dummy audio and in-memory GSettings. The server picks a free
# display itself and tells us its number (-displayfd), so runs started side
# by side never meet on one display.
set -euo pipefail
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_IM_MODULE=gtk-im-context-simple
export SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory
unset XAUTHORITY

dir=$(mktemp -d "${TMPDIR:-/tmp}/tolvan-x.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
display=
# The number comes once the server accepts clients; a server that dies
# closes the pipe and the read ends empty.
read -r -t 60 display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "run-under-x: the virtual X server did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
status=0
"$@" || status=$?
exit "$status"
