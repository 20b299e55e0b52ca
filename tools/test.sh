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

# Every C++ file of the tree keeps the house format (.clang-format);
# tools/format-tree.sh formats them all, git clang-format main only the lines
# a branch changed.
echo "== Format of every C++ file =="
if ! format_out=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$jobs" clang-format --dry-run --Werror --style=file 2>&1); then
  echo "$format_out" | grep -E '^[^ ].*: (error|warning):' | cut -d: -f1 | sort -u | sed 's/^/  /'
  echo "These files are not in the house format: bash tools/format-tree.sh formats them."
  status=1
fi

# The merge base with main, where there is one, limits the header check below.
base=""
for ref in origin/main main; do
  if git rev-parse -q --verify "$ref^{commit}" >/dev/null 2>&1; then
    base=$(git merge-base HEAD "$ref" 2>/dev/null || true)
    [ -n "$base" ] && break
  fi
done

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

# The fuzz targets build only with clang (tools/fuzz.sh): the cheapest of
# them is built here, and its corpus run, so that what clang refuses shows.
bash tools/setup.sh fuzz
echo "== Fuzz build (clang, one target) =="
if cmake -S . -B build-fuzz-ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTELLMAR_FUZZ=ON -DTELLMAR_SANITIZE=ON \
  -DTELLMAR_BUILD_GUI=OFF -DTELLMAR_BUILD_BENCH=OFF >/dev/null &&
  cmake --build build-fuzz-ci -j "$jobs" --target fuzz_xml_text; then
  build-fuzz-ci/tests/fuzz/fuzz_xml_text -runs=0 tests/fuzz/corpus/xml_text || status=1
else
  status=1
fi

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTELLMAR_SANITIZE=ON -DTELLMAR_BUILD_GUI=ON -DTELLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

export NO_AT_BRIDGE=1  # no accessibility bus chatter under the virtual display
# Window tests spend much of their time waiting on their displays, timers and
# child programs: twice as many tests as cores keep the cores busy.
test_jobs=$((jobs * 2))
echo "== Tests (sanitizer build) =="
# The tests wait for what they expect (a window, a file) rather than for a
# fixed time, so a busy machine only slows them down. Dynamic TLS is not
# tracked (intercept_tls_get_addr=0): the compiler's runtime guesses a block's
# bounds from a header it expects before any block that starts 16 bytes into a
# page, so a block from malloc that happens to start there gets bounds read from
# the heap, and the leak check's tracer died scanning them at exit (now and then,
# in any program whose libraries use dynamic TLS). The blocks themselves stay in
# the check: the C library's own pointers to them are scanned. As a last guard a
# failed test gets one more run, and every test that needed it is named below,
# to be mended. A real leak or fault fails both runs. TELLMAR_TEST_RETRY=0 turns the second run off, to prove the
# suite passes as it stands. The outer display is for whatever finds no display
# of its own; window tests and scenarios each start theirs.
runs=2
[ "${TELLMAR_TEST_RETRY:-1}" = 0 ] && runs=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:suppressions="$PWD/tools/ubsan.supp" \
  LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" \
  bash tests/support/own-display.sh dbus-run-session -- \
  ctest --test-dir build-asan --output-on-failure --repeat until-pass:$runs -j "$test_jobs" </dev/null || status=1

# CTest's log holds one entry per run of a test: a test run twice whose last
# run passed failed its first.
echo "== Tests that passed only on their second run =="
retried=$(awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); runs[name]++ }
  /^Test Passed\./ { last[name] = "passed" }
  /^Test Failed\./ { last[name] = "failed" }
  END { for (n in runs) if (runs[n] > 1 && last[n] == "passed") print "  " n }
' build-asan/Testing/Temporary/LastTest.log 2>/dev/null | sort)
echo "${retried:-  (none)}"

exit $status
