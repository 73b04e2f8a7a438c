#!/bin/sh
# A compiler launcher: compiles for syntax only and leaves an empty object
# behind, so the build tool sees the file as built until it changes. A
# precompiled header is compiled for real, since the files after it read
# it, and so are the build-time generators (tools/), which the build runs.
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
case $out in *.gch | tools/*) exec "$@" ;; esac
"$@" -fsyntax-only || exit
[ -n "$out" ] && : > "$out"
