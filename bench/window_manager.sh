# Sourced by the benchmarks that show the program's windows or a peer's: a
# light window manager (openbox) on the display they run on, as every
# desktop has one. Without one, GTK pays for work no desktop asks of it: at
# every key it sets the window's user time and, finding no window manager
# to read it, asks the root window for one again (X round trips, some 5 % of
# a key's CPU). Both the program and its peers run under it, so both pay
# the same desktop.
#
#   start_window_manager DIR   # openbox on $DISPLAY unless one manages it already;
#                              # returns once it manages the root window
#   stop_window_manager        # ends the one started here, if any
#
# Windows are then framed and placed by the window manager: a click goes to a
# place in the window itself (xdotool mousemove --window), not on the screen.

wm_pid=

# Whether a window manager manages the display: the root names a check
# window that names itself (a manager that ended leaves the root's
# property naming a window that is gone).
window_manager_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "# $check\$"
}

start_window_manager() {
  local dir=$1 deadline rest tool
  for tool in openbox xprop; do
    command -v $tool >/dev/null || { echo "$tool is not installed (tools/setup.sh)." >&2; exit 1; }
  done
  window_manager_running && return 0
  mkdir -p "$dir/openbox"
  # The root's property changes, watched from before the start so that none
  # is missed; openbox sets the check window once it holds the root.
  coproc root_spy { exec xprop -root -spy; }
  # Its own configuration folders: the stock settings, whatever the user's.
  XDG_CONFIG_HOME=$dir/openbox XDG_CACHE_HOME=$dir/openbox openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm_pid=$!
  deadline=$(($(date +%s) + 30))
  until window_manager_running; do
    rest=$((deadline - $(date +%s)))
    if ((rest <= 0)) || ! read -r -t "$rest" _ <&"${root_spy[0]}"; then
      kill "$root_spy_PID" 2>/dev/null || true
      echo "$(basename "$0"): openbox did not take the display within 30 s:" >&2
      cat "$dir/openbox.log" >&2
      exit 1
    fi
  done
  kill "$root_spy_PID" 2>/dev/null || true
  wait "$root_spy_PID" 2>/dev/null || true
}

stop_window_manager() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
  fi
}
