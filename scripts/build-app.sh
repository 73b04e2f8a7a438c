#!/usr/bin/env bash
# Builds what running needs, in Release mode: the application and what it
# loads (catalogs, help pages, sounds, language files), no tests and no
# benchmarks. ./run builds this way; ./test builds the same tree the same
# way. Usage: build-app.sh DIR [cmake options...]
set -euo pipefail
dir=$1; shift
exec "$(dirname "$0")/build.sh" "$dir" Release -DTOLVAN_TESTS=OFF -DTOLVAN_BENCH=OFF "$@"
