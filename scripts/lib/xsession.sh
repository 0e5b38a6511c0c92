# SPDX-License-Identifier: MIT
# A private X server for the scripts and tests that drive the Linux window: Xvfb started with
# -displayfd, so that several can run side by side on one machine, and a window manager, since
# a window mapped before one is up is adopted late and misses its input. Source it, then
#   start_x_session WORK_FOLDER    # sets DISPLAY; false when the tools are missing
#   stop_x_session                 # from the caller's exit trap
#   window_named REGEX [TENTHS]    # the id of a window whose name matches, waiting for it

x_session_tools() {
  command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xdotool >/dev/null &&
    command -v xprop >/dev/null
}

start_x_session() {
  local work="$1"
  x_session_tools || return 1
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  x_session_server=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(cat "$work/display")"
  export XDG_RUNTIME_DIR="$work"
  openbox >/dev/null 2>&1 &
  x_session_manager=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

stop_x_session() {
  kill "${x_session_manager:-}" "${x_session_server:-}" 2>/dev/null || true
}

window_named() {
  local name="$1" tenths="${2:-100}" found
  for _ in $(seq "$tenths"); do
    found="$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
