#!/bin/sh
# A compiler launcher: compiles for syntax only and leaves an empty object
# behind, so the build tool sees the file as built until it changes.
out=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit
[ -n "$out" ] && : > "$out"
