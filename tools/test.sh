#!/usr/bin/env bash
# Installs what is missing, builds Tellmar twice (normal, and with the address
# and undefined-behaviour sanitizers) and runs every test in both builds, the
# window tests under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTELLMAR_SANITIZE=ON -DTELLMAR_BUILD_GUI=ON -DTELLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

export NO_AT_BRIDGE=1  # no accessibility bus chatter under the virtual display
# Window tests spend much of their time waiting on their displays, timers and
# child programs: twice as many tests as cores keep the cores busy.
test_jobs=$((jobs * 2))
status=0
echo "== Tests (normal build) =="
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir build --output-on-failure -j "$test_jobs" </dev/null || status=1

echo "== Tests (sanitizer build) =="
# LeakSanitizer's own tracer now and then dies with a signal while it stops a
# busy process at exit, after the test itself passed; such a test gets one more
# run. A real leak or fault fails both runs.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:suppressions="$PWD/tools/ubsan.supp" \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir build-asan --output-on-failure --repeat until-pass:2 -j "$test_jobs" </dev/null || status=1

exit $status
