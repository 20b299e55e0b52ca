#!/usr/bin/env bash
# Times loading a hive whose one key holds 30,000 values: `tellmar-reg export`
# (read the hive file, build the keys, write them out) beside xmllint reading
# and writing the same file, and prints the medians and the ratio.
#
#   bench/run_registry.sh [build folder] [values]      (default: build 30000)
set -euo pipefail

build=${1:-build}
values=${2:-30000}
reg=$build/stage/tellmar-reg
[ -x "$reg" ] || { echo "No $reg: build the tellmar-reg target first." >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
python3 - "$values" >"$work/config/HKEY_CURRENT_USER.xml" <<'PY'
import sys
n = int(sys.argv[1])
print('<?xml version="1.0" encoding="UTF-8"?>\n<hive>\n  <key name="Software">')
for i in range(n):
    print('    <value name="Value%d" type="REG_SZ">text of value %d</value>' % (i, i))
print('  </key>\n</hive>')
PY

echo "A key with $values values:"
TELLMAR_CONFIG_DIR=$work/config TELLMAR_INSTALL_DIR=$work/install \
  python3 "$(dirname "$0")/compare_commands.py" --work "Registry hive of $values values: read, write" \
  7 tellmar-reg xmllint \
  -- "$reg" export HKCU "$work/ours.xml" \
  -- xmllint --output "$work/peer.xml" "$work/config/HKEY_CURRENT_USER.xml"
