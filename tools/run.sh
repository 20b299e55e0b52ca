#!/usr/bin/env bash
# Installs what is missing, builds Tellmar and starts it on the bundled sample
# project (or on the project named as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

project="${1:-}"
if [ -z "$project" ] && [ -f build/stage/Sample/Sample.zpj ]; then
  project=build/stage/Sample/Sample.zpj
fi
exec build/stage/tellmar ${project:+"$project"}
