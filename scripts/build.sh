#!/usr/bin/env bash
# Configures and builds one tree. Usage: build.sh DIR BUILD_TYPE [cmake options...]
# BUILD_TARGETS, when set, names the targets to build instead of all.
# SYNTAX_ONLY=1 compiles every object of the default targets alone, for
# syntax only, and links and runs nothing.
set -euo pipefail
dir=$1; type=$2; shift 2
launcher=()
# Paths under the checkout's parent hash as relative ones, and the build
# folder that a debug build records is not hashed, so clones and worktrees
# beside each other share the cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Lets ccache cache the compiles that use a precompiled header.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
if command -v ccache >/dev/null; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [ -n "${SYNTAX_ONLY:-}" ]; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/cmake/compile_alone.sh"); fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
if [ -n "${SYNTAX_ONLY:-}" ]; then
  mapfile -t objects < <(ninja -C "$dir" -t targets all | sed -n 's/^\([^:]*\.o\): CXX_COMPILER_.*/\1/p')
  targets=(-- "${objects[@]}")
fi
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
