#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window on a folder that a hizuke-cli run holds, driven as a user drives it under a
# private X server: the run is stopped (SIGSTOP) while it holds the folder's run lock; a click
# on "Short to Long" shows the wait within a second; Escape gives the click up, which renames
# nothing; Alt+C then ends the program within 5 seconds, as it does during the wait. Once the
# run has been continued and has ended, a new click runs. With a third argument, a picture of the window and its wait
# box is saved there. Skipped (exit 77) where Xvfb, openbox or xdotool are missing.
# Usage: HeldFolder.sh HIZUKE HIZUKE_CLI [PICTURE.png]
set -euo pipefail
hizuke="$(realpath "$1")"
cli="$(realpath "$2")"
picture="${3:+$(realpath -m "$3")}"
source "$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/xsession.sh"

work="$(mktemp -d)"
pressed=()
cli_pid=""
app_pid=""
cleanup() {
  # A key left pressed stays pressed in the X server: release every key pressed here.
  [ "${#pressed[@]}" -eq 0 ] || xdotool keyup "${pressed[@]}" 2>/dev/null || true
  if [ -n "$cli_pid" ]; then
    kill -CONT "$cli_pid" 2>/dev/null || true
    kill "$cli_pid" 2>/dev/null || true
    wait "$cli_pid" 2>/dev/null || true
  fi
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$work/hizuke.log" ] || sed 's/^/hizuke: /' "$work/hizuke.log" >&2
  exit 1
}
now_ms() { date +%s%3N; }
# Keys pressed together and let go in the other order, as a hand does.
press() {
  local key
  for key in "$@"; do
    pressed+=("$key")
    xdotool keydown "$key"
  done
  for ((key = $#; key > 0; key--)); do xdotool keyup "${!key}"; done
}

start_x_session "$work" || { echo "skipped: no Xvfb, openbox or xdotool here"; exit 77; }

folder="$work/pictures"
mkdir "$folder"
for i in $(seq -w 1 4000); do printf '\xff\xd8 TimeDate:924080700\r\n' >"$folder/P$i.JPG"; done
dated() { find "$folder" -name '1999-04-14 09;05 *' | wc -l; }
contents() { ls -f "$folder" | LC_ALL=C sort | sha256sum; }

# Whether the process holds the folder's run lock: /proc/locks names the holder's pid and the
# folder's inode ("1: FLOCK ADVISORY WRITE PID DEV:INODE ..."; a waiter's line has "->").
inode="$(stat -c %i "$folder")"
holds() {
  awk -v pid="$1" -v inode=":$inode" '$2 == "FLOCK" && $5 == pid &&
    substr($6, length($6) - length(inode) + 1) == inode { found = 1 } END { exit !found }' /proc/locks
}
all_stopped() {
  local task
  for task in /proc/"$1"/task/*/stat; do
    [ "$(awk '{print $3}' "$task")" = T ] || return 1
  done
}

# A run of the command line, stopped while it holds the folder; tried again should it end
# before it is caught.
for _ in 1 2 3; do
  "$cli" short-to-long "$folder" >/dev/null 2>&1 &
  cli_pid=$!
  while kill -0 "$cli_pid" 2>/dev/null && ! holds "$cli_pid"; do :; done
  if kill -STOP "$cli_pid" 2>/dev/null && holds "$cli_pid"; then break; fi
  kill -CONT "$cli_pid" 2>/dev/null || true
  wait "$cli_pid" || true
  cli_pid=""
  "$cli" long-to-short "$folder" >/dev/null 2>&1
done
[ -n "$cli_pid" ] || fail "the command line's run was never caught holding the folder"
for _ in $(seq 100); do all_stopped "$cli_pid" && break; sleep 0.01; done
echo "hizuke-cli (pid $cli_pid) stopped holding $folder, $(dated) of 4000 pictures renamed"
held="$(contents)"

start_window() {
  (cd "$folder" && LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8 exec "$hizuke") >>"$work/hizuke.log" 2>&1 &
  app_pid=$!
  window="$(window_named '^hizuke [0-9]' 100)" || fail "the window did not appear"
  sleep 0.5
}
# A point of the designed client area: Button1's centre, Button2's.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

start_window
start="$(now_ms)"
click 534 108
box="$(window_named '^hizuke$' 30)" || fail "no wait box after the click"
shown=$(($(now_ms) - start))
echo "the wait box showed ${shown} ms after the click"
[ "$shown" -le 1000 ] || fail "the wait box took ${shown} ms"
[ -z "$picture" ] || { sleep 0.5; import -window root "$work/screen.png"; convert "$work/screen.png" -trim +repage "$picture"; echo "Saved $picture"; }

xdotool windowactivate --sync "$box" 2>/dev/null || true
start="$(now_ms)"
press Escape
for _ in $(seq 30); do xdotool search --onlyvisible --name '^hizuke$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^hizuke$' >/dev/null 2>&1 && fail "Escape did not close the wait box"
[ "$(contents)" = "$held" ] || fail "the cancelled click renamed something"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended with the wait box"
xdotool windowactivate --sync "$window" 2>/dev/null || true
press Alt_L c
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+C did not end the program"
ended=$(($(now_ms) - start))
status=0
wait "$app_pid" || status=$?
app_pid=""
echo "Escape, then Alt+C, ended the program ${ended} ms after Escape, with status $status"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ "$ended" -le 5000 ] || fail "the program took ${ended} ms to end"
[ "$(contents)" = "$held" ] || fail "something was renamed after the click was given up"

# Alt+C while the click still waits ends the program as well, and nothing is renamed.
start_window
click 534 108
box="$(window_named '^hizuke$' 30)" || fail "no wait box after the click"
start="$(now_ms)"
press Alt_L c
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+C during the wait did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
echo "Alt+C during the wait ended the program $(($(now_ms) - start)) ms after, with status $status"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ "$(contents)" = "$held" ] || fail "something was renamed after the window was closed"

kill -CONT "$cli_pid"
wait "$cli_pid" || fail "the command line's run failed once continued"
cli_pid=""
[ "$(dated)" -eq 4000 ] || fail "the command line's run renamed $(dated) of 4000"
# The folder is free again: a click on "Long to Short" runs at once.
start_window
click 534 220
for _ in $(seq 100); do [ "$(dated)" -eq 0 ] && break; sleep 0.1; done
[ "$(dated)" -eq 0 ] || fail "the new click did not run: $(dated) names still dated"
xdotool search --onlyvisible --name '^hizuke$' >/dev/null 2>&1 && fail "a wait box on a free folder"
echo "after SIGCONT a new click ran: all 4000 names short again"
xdotool windowactivate --sync "$window" 2>/dev/null || true
press Alt_L c
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+C did not end the program"
app_pid=""
echo "PASS"
