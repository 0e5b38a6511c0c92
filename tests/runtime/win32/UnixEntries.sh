#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Entries that are no files, as Wine shows them to hizuke-cli.exe: a FIFO, a socket, links to
# /dev/null and /dev/zero, and (as root) a character device, all named *.jpg. An open alone
# could set them going, so the run refuses each with the open error, goes on under -k, and
# no process opens any of them: under Wine the server opens files for the program, so strace
# (where it is installed) follows the program and a Wine server of its own.
# Usage: UnixEntries.sh WINDOWS_CLI_EXE
set -euo pipefail
windows_cli="$(realpath "$1")"
wine_run="$(cd "$(dirname "$0")/../../../scripts/lib" && pwd)/wine-run"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'TimeDate:0\r' >"$work/a.jpg"
mkfifo "$work/fifo.jpg"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/sock.jpg"
ln -s /dev/null "$work/null.jpg"
ln -s /dev/zero "$work/zero.jpg"
hostile=(fifo.jpg sock.jpg null.jpg zero.jpg)
if mknod "$work/tty.jpg" c 5 0 2>/dev/null; then hostile+=(tty.jpg); fi

tracer=()
if ! command -v strace >/dev/null; then
  echo "strace is not installed: the opens are not looked at" >&2
# The server the other tests left behind is not this run's: wait for it to go, so that the
# one this run starts is traced. One kept running on purpose (-p) would never go.
elif ! timeout 20 env WINEPREFIX="$HIZUKE_WINEPREFIX" wineserver -w; then
  echo "another Wine server keeps running: the opens are not looked at" >&2
else
  tracer=(strace -f -qq -e trace=open,openat,openat2 -o "$work.trace")
fi
status=0
errors="$(timeout 60 "${tracer[@]}" "$wine_run" "$windows_cli" -k short-to-long "Z:${work//\//\\}" \
  2>&1 >/dev/null | iconv -f CP932 -t UTF-8)" || status=$?
failures=0
if [ "$status" != 1 ]; then
  echo "exit status $status, not 1" >&2
  failures=$((failures + 1))
fi
for name in "${hostile[@]}"; do
  if [[ "$errors" != *"ﾌｧｲﾙ Z:${work//\//\\}\\$name は開けません"* ]]; then
    echo "$name: no open error in: $errors" >&2
    failures=$((failures + 1))
  fi
done
[ -e "$work/1970-01-01 00;00 a.jpg" ] || { echo "a.jpg was not renamed" >&2; failures=$((failures + 1)); }
if [ -f "$work.trace" ]; then
  for name in "${hostile[@]}"; do
    # By its full path or, after a change of folder, by its name alone.
    if grep -E "open(at2?)?\(.*\"([^\"]*/)?${name//./\\.}\"" "$work.trace" >&2; then
      echo "$name was opened" >&2
      failures=$((failures + 1))
    fi
  done
  rm -f "$work.trace"
fi
exit $((failures > 0))
