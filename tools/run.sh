#!/usr/bin/env bash
# Installs what is missing, builds Tellmar and starts it on the user's own copy
# of the sample project (or on the project named as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
# ccache (tools/setup.sh installs it) makes a rebuild after a change compile
# only the touched sources; under it each source is its own unit
# (cmake/TellmarBuild.cmake).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build -j "$(nproc)"

project="${1:-}"
if [ -z "$project" ]; then
  # The build lays the sample out afresh each time: the user edits a copy of
  # it in the projects folder, made once (whole, or not at all) and then kept,
  # as the program's "Show me a sample project" does.
  projects="$HOME/Tellmar Projects"
  sample="$projects/Sample"
  if [ ! -e "$sample" ] && [ -f build/stage/Sample/Sample.zpj ]; then
    mkdir -p "$projects"
    scratch="$(mktemp -d "$projects/.Sample.tellmar-XXXXXX")"
    cp -R build/stage/Sample/. "$scratch/"
    chmod -R u+rw "$scratch"
    mv -T "$scratch" "$sample" || rm -rf "$scratch"
  fi
  if [ -f "$sample/Sample.zpj" ]; then
    project="$sample/Sample.zpj"
  fi
fi
exec build/stage/tellmar ${project:+"$project"}
