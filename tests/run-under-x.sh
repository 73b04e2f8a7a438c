#!/usr/bin/env bash
# Runs a command under a virtual X server with the environment every window
# test uses: X11 GTK, no accessibility bus, the simple input method, SDL's
# dummy audio and in-memory GSettings. Two xvfb-run -a started at once can
# pick the same display number, so the X tests take turns.
set -euo pipefail
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_IM_MODULE=gtk-im-context-simple
export SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory
exec flock "${TMPDIR:-/tmp}/tolvan-x-tests.lock" xvfb-run -a -s "-screen 0 1024x768x24" "$@"
