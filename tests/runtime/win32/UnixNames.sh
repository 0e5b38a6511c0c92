#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Names that a Linux file system holds and Windows does not allow, as Wine shows them to
# hizuke-cli.exe: a backslash, a colon, a wildcard, a trailing space or dot (these last ones
# match "*.jpg" through their 8.3 alias), or a device name. The path parser would read each
# as path syntax or a device and reach something else. Each name gets a tree of its own and
# both runs: nothing outside the run folder changes, no picture is lost or rewritten, and the
# entry keeps its name.
# The same for a folder named on the command line, and the dry run's reasons against the
# real run's.
# Usage: UnixNames.sh WINDOWS_CLI_EXE
set -euo pipefail
windows_cli="$(realpath "$1")"
wine_run="$(cd "$(dirname "$0")/../../../scripts/lib" && pwd)/wine-run"

# What the program says, in the prefix's code page 932 and so in Japanese, as UTF-8.
from_932() { iconv -f CP932 -t UTF-8; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# One line per entry: outside the run folder by path and digest, inside by digest alone, so
# that renames inside are allowed but nothing may be lost, duplicated or rewritten.
snapshot() {
  local root="$1" path relative digest
  while IFS= read -r -d '' path; do
    relative="${path#"$root"/}"
    if [ -d "$path" ]; then digest=folder; else digest="$(sha256sum <"$path" | cut -c1-64)"; fi
    if [[ "$relative" == a/b/* && "${relative#a/b/}" != */* ]]; then
      echo "inside $digest"
    else
      printf 'outside %s %q\n' "$digest" "$relative"
    fi
  done < <(find "$root" -mindepth 1 -print0) | LC_ALL=C sort
}

make_tree() {
  local root="$1" hostile="$2" prefix="$3"
  mkdir -p "$root/a/b/x"
  printf 'TimeDate:100\r grandparent x' >"$root/x.jpg"
  printf 'TimeDate:101\r parent x' >"$root/a/x.jpg"
  printf 'TimeDate:102\r subfolder y' >"$root/a/b/x/y.jpg"
  printf 'TimeDate:103\r run x' >"$root/a/b/${prefix}x.jpg"
  printf 'TimeDate:104\r hostile' >"$root/a/b/${prefix}${hostile}"
}

# EXPECTED_STATUS is an exit status, or "refused": the rename is refused, and the status is 1
# when the reason is told on stderr (anything but a taken name), 0 when it is not.
check() {
  local root="$1" hostile="$2" command="$3" expected_status="$4" before status=0 errors
  before="$(snapshot "$root")"
  errors="$(cd "$root/a/b" && "$wine_run" "$windows_cli" "$command" 2>&1 >/dev/null | from_932)" ||
    status=$?
  local what="$command on $(printf %q "$hostile")"
  if [ "$expected_status" = refused ]; then
    expected_status=0
    [[ "$errors" == *"hizuke-cli: 1 件はそのまま: "* ]] && expected_status=1
  fi
  if [ "$status" != "$expected_status" ]; then
    echo "$what: exit status $status, not $expected_status; it said:" >&2
    echo "$errors" >&2
    failures=$((failures + 1))
  fi
  if [ "$(snapshot "$root")" != "$before" ]; then
    echo "$what: an entry outside the run folder, or a picture, changed:" >&2
    diff <(echo "$before") <(snapshot "$root") >&2 || true
    failures=$((failures + 1))
  fi
  if [ "$(cat "$root/a/b/$hostile" 2>/dev/null)" != $'TimeDate:104\r hostile' ]; then
    echo "$what: the entry lost its name" >&2
    failures=$((failures + 1))
  fi
}

number=0
for hostile in '..\x.jpg' 'x\y.jpg' '..\..\x.jpg' 'a:b.jpg' 'a*b.jpg' 'a?b.jpg' 'x.jpg ' 'x.jpg.' \
  'nul.jpg' 'con.jpg' 'com1.jpg'; do
  number=$((number + 1))
  # "Short to Long" passes over a name it cannot name (exit status 0, with a note); a device
  # name it can name, and the open of the device fails: it stops there (exit status 1).
  make_tree "$work/$number-short" "$hostile" ''
  case "$hostile" in
    nul.jpg | con.jpg | com1.jpg) stopped=1 ;;
    *) stopped=0 ;;
  esac
  check "$work/$number-short" "$hostile" short-to-long "$stopped"
  dated=("$work/$number-short/a/b/"????-??-??' '??';'??' x.jpg')
  if [ "$stopped" = 0 ] && [ ! -e "${dated[0]}" ]; then
    echo "short-to-long on $(printf %q "$hostile"): the ordinary picture was not dated" >&2
    failures=$((failures + 1))
  fi
  # "Long to Short" passes it over (a device name, whose rename is refused, like a refused
  # rename), and restores the others.
  make_tree "$work/$number-long" "$hostile" '2000-01-01 10;00 '
  check "$work/$number-long" "2000-01-01 10;00 $hostile" long-to-short refused
  if [ ! -f "$work/$number-long/a/b/x.jpg" ]; then
    echo "long-to-short on $(printf %q "$hostile"): the ordinary picture was not restored" >&2
    failures=$((failures + 1))
  fi
done

# The dry run says what the real run then does, reason for reason: each hostile name is
# kept for the same reason by both. The listing's lines, as "old -> new" for a rename and
# "old|reason" for an entry kept.
said() {
  from_932 | sed -E -e 's/^(.*) -> .*  \((.*): そのままの予定\)\r?$/\1|\2/' \
    -e 's/^(.*): そのまま \((.*)\)\r?$/\1|\2/' -e 's/\r$//' |
    grep -a -v -e ' 件を選択、' -e '^名前の変更方法: ' | LC_ALL=C sort
}
for hostile in 'x.jpg ' 'x.jpg.' 'a:b.jpg' 'nul.jpg' 'com1.jpg' 'COM9.jpg'; do
  number=$((number + 1))
  make_tree "$work/$number-dry" "$hostile" '2000-01-01 10;00 '
  # A refusal other than a taken name is exit status 1, in both runs alike.
  dry_status=0
  real_status=0
  dry="$(cd "$work/$number-dry/a/b" && "$wine_run" "$windows_cli" -n -v long-to-short 2>/dev/null)" ||
    dry_status=$?
  real="$(cd "$work/$number-dry/a/b" && "$wine_run" "$windows_cli" -v long-to-short 2>/dev/null)" ||
    real_status=$?
  dry="$(echo "$dry" | said) $dry_status"
  real="$(echo "$real" | said) $real_status"
  if [ "$dry" != "$real" ] || [ "$real" = " $real_status" ]; then
    echo "long-to-short on $(printf %q "$hostile"): the dry run and the real run differ:" >&2
    diff <(echo "$dry") <(echo "$real") >&2 || true
    failures=$((failures + 1))
  fi
done

# A folder named on the command line with no exact form in the code page names no folder:
# the best fit of x¥.. is x\.., the current folder itself.
mkdir -p "$work/argument"
printf 'TimeDate:100\r' >"$work/argument/p.jpg"
status=0
(cd "$work/argument" && "$wine_run" "$windows_cli" short-to-long 'x¥..' >/dev/null 2>&1) || status=$?
if [ "$status" != 2 ] || [ ! -f "$work/argument/p.jpg" ]; then
  echo "short-to-long 'x¥..': exit status $status, and the current folder was run on" >&2
  failures=$((failures + 1))
fi

# A folder that the path parser would take for another is no folder: "pics." for its
# neighbour "pics", "wa " for "wa", a device name for the device. Nothing is renamed there.
mkdir -p "$work/folders/pics" "$work/folders/pics." "$work/folders/wa" "$work/folders/wa " \
  "$work/folders/con"
for folder in pics wa con; do printf 'TimeDate:100\r' >"$work/folders/$folder/p.jpg"; done
for argument in 'pics.' 'wa ' 'con' 'pics.\' 'con\..\pics'; do
  status=0
  (cd "$work/folders" && "$wine_run" "$windows_cli" short-to-long "$argument" >/dev/null 2>&1) ||
    status=$?
  for folder in pics wa con; do
    if [ ! -f "$work/folders/$folder/p.jpg" ]; then
      echo "short-to-long $(printf %q "$argument"): $folder was renamed in" >&2
      failures=$((failures + 1))
      printf 'TimeDate:100\r' >"$work/folders/$folder/p.jpg"
      rm -f "$work/folders/$folder/"*' p.jpg'
    fi
  done
  if [ "$status" != 2 ]; then
    echo "short-to-long $(printf %q "$argument"): exit status $status, not 2 (not a folder)" >&2
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] && echo "both runs left every hostile name and everything outside alone"
exit $((failures > 0))
