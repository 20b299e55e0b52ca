#!/usr/bin/env bash
# Installs what is missing, builds Tellmar twice and runs every test once:
# build-ci/ holds the optimised program and the benchmarks (no tests), which
# must compile without a warning; build-asan/ holds the program and every test
# with the address and undefined-behaviour sanitizers, and runs them, the
# window tests under a virtual display. The development build (build/, as
# tools/run.sh configures it) keeps its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc)
status=0

# The lines of C++ changed since this branch left main keep the house format
# (.clang-format). A clone with nothing changed, or no main to compare with,
# has nothing to check.
base=""
for ref in origin/main main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null 2>&1; then
    base=$(git merge-base HEAD "$ref" 2>/dev/null || true)
    [ -n "$base" ] && break
  fi
done
if [ -n "$base" ]; then
  echo "== Format of the lines changed since $(git rev-parse --short "$base") =="
  if ! format_diff=$(git clang-format --quiet --diff --extensions cpp,h "$base" 2>&1); then
    echo "$format_diff"
    status=1
  elif [ -n "$format_diff" ]; then
    echo "$format_diff"
    echo "These lines are not in the house format: git clang-format $base formats them."
    status=1
  fi
fi

# Whether each public header compiles on its own is checked for the headers
# changed since this branch left main (a clone of main has none to check), or
# for every header where there is no main to compare with. The development
# build checks every header.
header_checks=(-DTELLMAR_HEADER_CHECKS=ON -DTELLMAR_HEADER_CHECK_ONLY=)
if [ -n "$base" ]; then
  changed_headers=$(git diff --name-only --diff-filter=d "$base" -- '*/include/*.h' | paste -sd ';')
  if [ -n "$changed_headers" ]; then
    header_checks=(-DTELLMAR_HEADER_CHECKS=ON "-DTELLMAR_HEADER_CHECK_ONLY=$changed_headers")
  else
    header_checks=(-DTELLMAR_HEADER_CHECKS=OFF -DTELLMAR_HEADER_CHECK_ONLY=)
  fi
fi

cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLMAR_BUILD_TESTS=OFF "${header_checks[@]}" >/dev/null
cmake --build build-ci -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTELLMAR_SANITIZE=ON -DTELLMAR_BUILD_GUI=ON -DTELLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

export NO_AT_BRIDGE=1  # no accessibility bus chatter under the virtual display
# Window tests spend much of their time waiting on their displays, timers and
# child programs: twice as many tests as cores keep the cores busy.
test_jobs=$((jobs * 2))
echo "== Tests (sanitizer build) =="
# Dynamic TLS is not tracked (intercept_tls_get_addr=0): the toolkit's web
# process threads leave stale TLS records whose scan crashed the tracer.
# LeakSanitizer's own tracer now and then dies with a signal while it stops a
# busy process at exit, after the test itself passed; such a test gets one more
# run. A real leak or fault fails both runs.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:suppressions="$PWD/tools/ubsan.supp" \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir build-asan --output-on-failure --repeat until-pass:2 -j "$test_jobs" </dev/null || status=1

exit $status
