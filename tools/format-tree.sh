#!/usr/bin/env bash
# Formats every C++ file of the tree with clang-format and the .clang-format at
# the top. Meant to be run once, when nobody has edits in flight; after that
# tools/test.sh keeps changed lines in the format.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: run tools/setup.sh" >&2
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$(nproc)" clang-format -i --style=file
git diff --shortstat
