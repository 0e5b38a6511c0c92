#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window beside and on a drive that does not answer, under Wine: drive Y: of the prefix
# is a bindfs mount whose daemon is stopped while window_tests' HungDriveTest runs. Wine
# itself cannot start a program while a drive of its prefix hangs, so the test starts with
# the daemon running, writes "ready" in the folder HIZUKE_HUNG_DRIVE names once its window is
# up, and goes on once "stopped" is there. The daemon is continued and the mount taken away
# on every path, and the whole run has a time limit, so that the test fails and never hangs.
# Usage: HungDrive.sh WINDOW_TESTS_EXE
set -euo pipefail
tests="$(realpath "$1")"
wine_run="$(cd "$(dirname "$0")/../../../scripts/lib" && pwd)/wine-run"
: "${HIZUKE_WINEPREFIX:?HIZUKE_WINEPREFIX names the Wine prefix}"

work="$(mktemp -d)"
daemon=""
cleanup() {
  [ -z "$daemon" ] || kill -CONT "$daemon" 2>/dev/null || true
  rm -f "$HIZUKE_WINEPREFIX/dosdevices/y:"
  fusermount -u "$work/mount" 2>/dev/null || umount -l "$work/mount" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/files/sub" "$work/mount" "$work/signals"
if ! command -v bindfs >/dev/null || ! bindfs "$work/files" "$work/mount" 2>"$work/why"; then
  echo "skipped: no bindfs mount here: $(cat "$work/why" 2>/dev/null)"
  exit 77
fi
daemon="$(pgrep -n -f "bindfs $work/files $work/mount" || true)"
[ -n "$daemon" ] || { echo "no bindfs daemon found for the mount" >&2; exit 1; }
ln -sfn "$work/mount" "$HIZUKE_WINEPREFIX/dosdevices/y:"

export HIZUKE_HUNG_DRIVE="Z:${work//\//\\}\\signals"
timeout 30 "$wine_run" "$tests" --gtest_filter='HungDriveTest.*' &
run=$!
for _ in $(seq 300); do
  [ -e "$work/signals/ready" ] && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
if [ -e "$work/signals/ready" ]; then
  kill -STOP "$daemon"
  # Every thread of the daemon stopped, so that none takes a request from the mount meanwhile.
  for _ in $(seq 200); do
    grep -qv '^T' <(for task in /proc/"$daemon"/task/*/stat; do
      awk '{print $3}' "$task"; done) || break
    sleep 0.01
  done
  touch "$work/signals/stopped"
fi
status=0
wait "$run" || status=$?
[ "$status" -ne 124 ] || echo "window_tests did not end within 30 s" >&2
exit "$status"
