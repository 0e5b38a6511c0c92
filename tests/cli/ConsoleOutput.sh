#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hizuke-cli.exe in a console of the Japanese prefix (code page 932), as a user runs it from a
# terminal: Wine's console, in a tmux pane of its own, shows the Japanese message and summary
# as the characters they are, where the code page's bytes used to come out as other
# characters. The same run with its streams redirected to files still writes the bytes of
# code page 932.
# Usage: ConsoleOutput.sh WINDOWS_CLI_EXE
set -euo pipefail
windows_cli="$(realpath "$1")"
wine_run="$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/wine-run"

work="$(mktemp -d)"
socket="$work/tmux"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

mkdir -p "$work/pictures/sub"
printf 'TimeDate:12ab\r' >"$work/pictures/sub/b.jpg"
file="$(cd "$work/pictures" && "$wine_run" winepath -w "$work/pictures/sub/b.jpg" 2>/dev/null)"
file="${file%$'\r'}"
message="hizuke-cli: $file: '12ab' は整数ではありません."
summary="1 件を選択、0 件の名前を変更、0 件はそのまま、1 件で中断、0 件は未処理"

# Runs the command line in a pane of a fixed size and waits up to 30 s for it to end; the
# pane's text is then in $work/pane.
in_console() {
  rm -f "$work/ended"
  tmux -S "$socket" kill-server 2>/dev/null || true
  tmux -S "$socket" new-session -d -x 250 -y 20 \
    "cd '$work/pictures' && env HIZUKE_WINEPREFIX='$HIZUKE_WINEPREFIX' $1; echo \$? >'$work/ended'; sleep 600"
  for _ in $(seq 300); do
    [ -s "$work/ended" ] && break
    sleep 0.1
  done
  tmux -S "$socket" capture-pane -p >"$work/pane"
  tmux -S "$socket" kill-server 2>/dev/null || true
  if [ ! -s "$work/ended" ]; then
    echo "the command did not end within 30 s: $1" >&2
    cat "$work/pane" >&2
    exit 1
  fi
}

in_console "'$wine_run' '$windows_cli' short-to-long sub"
cp "$work/pane" "$work/pane.first"
for line in "$message" "$summary"; do
  if ! grep -qxF "$line" "$work/pane"; then
    echo "the console does not show: $line" >&2
    echo "it shows:" >&2
    cat "$work/pane" >&2
    failures=$((failures + 1))
  fi
done
[ "$(cat "$work/ended")" = 1 ] || {
  echo "exit status $(cat "$work/ended"), not 1" >&2
  failures=$((failures + 1))
}

# The same run from the console, its streams to files: the bytes a program of code page 932
# writes, its lines ended as text files are on Windows.
in_console "'$wine_run' '$windows_cli' short-to-long sub >'$work/out' 2>'$work/err'"
printf '%s\r\n' "$message" | iconv -f UTF-8 -t CP932 >"$work/err.expected"
printf '%s\r\n' "$summary" | iconv -f UTF-8 -t CP932 >"$work/out.expected"
for stream in out err; do
  if ! cmp -s "$work/$stream" "$work/$stream.expected"; then
    echo "redirected std$stream is not the bytes of code page 932:" >&2
    od -c "$work/$stream" >&2
    failures=$((failures + 1))
  fi
done

if [ "$failures" -eq 0 ]; then
  echo "the console shows the Japanese; redirected, the bytes are code page 932. The console:"
  grep -v '^$' "$work/pane.first"
fi
exit $((failures > 0))
