#!/usr/bin/env bash
# Configures, builds (Debug, warnings as errors, address and undefined-behaviour sanitizers)
# and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
build_dir=build/test
jobs=$(nproc)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DSOCCER_WERROR=ON -DSOCCER_SANITIZE=ON
cmake --build "$build_dir" --parallel "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build_dir"
ctest --output-on-failure --parallel "$jobs"
