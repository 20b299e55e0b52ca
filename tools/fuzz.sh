#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer for a number of minutes.
#
#   tools/fuzz.sh TARGET MINUTES [libFuzzer options...]
#
# Builds build-fuzz/ with clang. The run starts from the target's corpus in
# tests/fuzz/corpus/TARGET and keeps the inputs it finds in
# build-fuzz/corpus/TARGET. Every input that fails (crash, broken property,
# leak, timeout, memory limit) is copied into tests/fuzz/corpus/TARGET, where
# the replay test of every test run keeps trying it: mend the code, then
# commit the input with the mend.
set -euo pipefail
cd "$(dirname "$0")/.."

targets() { ls tests/fuzz/corpus; }
if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh TARGET MINUTES [libFuzzer options...]" >&2
  echo "targets: $(targets | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
minutes=$2
shift 2
if [ ! -d "tests/fuzz/corpus/$target" ]; then
  echo "No fuzz target \"$target\"; targets: $(targets | tr '\n' ' ')" >&2
  exit 2
fi

bash tools/setup.sh fuzz
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Debug keeps assertions; -O1 keeps the runs fast enough to find things.
# Several fuzzers may run at once: one builds at a time.
mkdir -p build-fuzz
(
  flock 9
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DTELLMAR_FUZZ=ON -DTELLMAR_SANITIZE=ON -DTELLMAR_BUILD_GUI=OFF -DTELLMAR_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target "fuzz_$target" stage_data
) 9>build-fuzz/.build-lock

work=build-fuzz/corpus/$target
artifacts=build-fuzz/artifacts/$target
mkdir -p "$work" "$artifacts" "build-fuzz/fuzz-config/$target"
dict=()
if [ -f "tests/fuzz/dict/$target.dict" ]; then dict=(-dict="tests/fuzz/dict/$target.dict"); fi

status=0
TELLMAR_INSTALL_DIR=$PWD/build-fuzz/stage TELLMAR_CONFIG_DIR=$PWD/build-fuzz/fuzz-config/$target \
  TELLMAR_TEST_TMP=$PWD/build-fuzz/fuzz-tmp \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
  "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2560 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "${dict[@]}" "$@" \
  "$work" "tests/fuzz/corpus/$target" || status=$?

kept=0
for input in "$artifacts"/*; do
  [ -f "$input" ] || continue
  name=$(basename "$input")
  if [ ! -f "tests/fuzz/corpus/$target/$name" ]; then
    cp "$input" "tests/fuzz/corpus/$target/$name"
    echo "Kept the failing input tests/fuzz/corpus/$target/$name"
    kept=$((kept + 1))
  fi
done
if [ "$status" -ne 0 ] || [ "$kept" -ne 0 ]; then
  echo "fuzz_$target found a failure: mend it, then commit the kept inputs with the mend." >&2
  exit 1
fi
echo "fuzz_$target: nothing found in $minutes minutes."
