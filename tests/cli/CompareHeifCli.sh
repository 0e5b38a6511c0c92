#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the HEIF differential corpus, gives its files short names (H101.heic ...) in two
# folders, and fails unless hizuke-cli.exe under Wine dates them with the very names the Linux
# build's hizuke-cli gives (which the Linux tests hold to exiftool's), lists the same planned
# names in a dry run, and gives every name back. Exits 77 when heif-enc or exiftool is missing.
# Usage: CompareHeifCli.sh LINUX_CLI WINDOWS_CLI_EXE
set -euo pipefail
linux_cli="$(realpath "$1")"
windows_cli="$(realpath "$2")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
export TZ="${TZ:-Asia/Tokyo}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
"$root/scripts/make-heif-corpus" "$work/corpus" >/dev/null || status=$?
[ "$status" -eq 0 ] || exit "$status"
mkdir "$work/linux" "$work/windows"
number=100
for file in "$work"/corpus/*; do
  case "${file,,}" in *.heic | *.heif) ;; *) continue ;; esac
  number=$((number + 1))
  for side in linux windows; do
    cp "$file" "$work/$side/H$number.${file##*.}"
  done
done
touch -d '2025-12-18 04:33:20' "$work"/linux/* "$work"/windows/*

listing() { (cd "$1" && LC_ALL=C ls -1A); }
original="$(listing "$work/linux")"

# "old -> new" of each planned rename, without the words after it (with -v, where each time
# came from), which are in each system's language and code page.
plans() { tr -d '\r' | LC_ALL=C sed -n 's/  (.*$//; s/^\([^ ]*\) -> /\1 -> /p' | LC_ALL=C sort; }
"$linux_cli" -n short-to-long "$work/linux" | plans >"$work/linux-plan"
(cd "$work/windows" && "$root/scripts/lib/wine-run" "$windows_cli" -n short-to-long) |
  plans >"$work/windows-plan"
if [ "$(wc -l <"$work/linux-plan")" -ne "$(wc -l <<<"$original")" ]; then
  echo "the dry run did not plan a name for every file" >&2
  cat "$work/linux-plan" >&2
  exit 1
fi
if ! diff "$work/linux-plan" "$work/windows-plan"; then
  echo "the two builds' dry runs differ (< Linux, > Windows)" >&2
  exit 1
fi

"$linux_cli" short-to-long "$work/linux" >/dev/null
(cd "$work/windows" && "$root/scripts/lib/wine-run" "$windows_cli" short-to-long) >/dev/null
if ! diff <(listing "$work/linux") <(listing "$work/windows"); then
  echo "the two builds' dated names differ (< Linux, > Windows)" >&2
  exit 1
fi
dated="$(listing "$work/windows")"
if [ "$dated" = "$original" ]; then
  echo "nothing was dated" >&2
  exit 1
fi

(cd "$work/windows" && "$root/scripts/lib/wine-run" "$windows_cli" long-to-short) >/dev/null
if [ "$(listing "$work/windows")" != "$original" ]; then
  echo "long-to-short did not give the original names back" >&2
  exit 1
fi
echo "$(wc -l <<<"$original") HEIC/HEIF files, the same names on Linux and Windows:" \
  "$(grep -c '^.\{16\} ' <<<"$dated") from EXIF, $(grep -c '^.\{16\}_' <<<"$dated") from the" \
  "last-write time"
