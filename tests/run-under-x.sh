#!/usr/bin/env bash
# Runs a command under a virtual X server with the environment every window
# test uses: X11 GTK, no accessibility bus, the simple input method, SDL's
# dummy audio and in-memory GSettings. The X tests of one build directory
# take turns (timing-sensitive tests are not run side by side); builds in
# other directories do not wait for them. Each server looks for a free
# display from a random start, so two starting at once rarely meet.
set -euo pipefail
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GTK_IM_MODULE=gtk-im-context-simple
export SDL_AUDIODRIVER=dummy GSETTINGS_BACKEND=memory
key=all
for arg in "$@"; do
  if [[ "$arg" =~ (.*/build[^/]*)/ ]]; then
    key=$(printf '%s' "${BASH_REMATCH[1]}" | md5sum | cut -c1-12)
    break
  fi
done
exec flock "${TMPDIR:-/tmp}/tolvan-x-tests-$key.lock" \
  xvfb-run -a -n $((100 + RANDOM % 4000)) -s "-screen 0 1024x768x24" "$@"
