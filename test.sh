#!/usr/bin/env bash
# Configures, builds (Debug, warnings as errors, address and undefined-behaviour sanitizers)
# and runs every test. Exits non-zero on any failure. Installs the build tools and test
# libraries that are missing with apt-get where it can (as root); otherwise it names them in
# one line and stops before building.
set -euo pipefail
unset CDPATH
cd "$(dirname "$0")"

# Whether the C++ compiler finds the header; a library installed by hand counts too.
has_header() {
    command -v g++ > /dev/null 2>&1 &&
        echo "#include <$1>" | g++ -std=c++17 -E -x c++ - > /dev/null 2>&1
}
installed_package() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2> /dev/null)" = "install ok installed" ]
}
missing=()
command -v cmake > /dev/null 2>&1 || missing+=(cmake)
command -v make > /dev/null 2>&1 || missing+=(make)
command -v g++ > /dev/null 2>&1 || missing+=(g++)
installed_package libgtest-dev || has_header gtest/gtest.h || missing+=(libgtest-dev)
installed_package libbenchmark-dev || has_header benchmark/benchmark.h ||
    missing+=(libbenchmark-dev)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ] || ! command -v apt-get > /dev/null 2>&1; then
        echo "test.sh: missing packages: ${missing[*]}; install them (as root: apt-get install ${missing[*]}) and run test.sh again" >&2
        exit 1
    fi
    echo "test.sh: installing ${missing[*]} with apt-get"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${missing[@]}"
fi

build_dir=build/test
jobs=$(nproc)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DSOCCER_WERROR=ON -DSOCCER_SANITIZE=ON
cmake --build "$build_dir" --parallel "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build_dir"
ctest --output-on-failure --parallel "$jobs"
