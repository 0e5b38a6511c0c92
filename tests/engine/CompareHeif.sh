#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the HEIF differential corpus and fails unless heif-times.exe under Wine gives, for
# every file, the time and the count of bytes read that the Linux build's heif-times gives
# (which the Linux tests hold to exiftool's). Exits 77 when heif-enc or exiftool is missing.
# Usage: CompareHeif.sh LINUX_HEIF_TIMES WINDOWS_HEIF_TIMES_EXE
set -euo pipefail
linux_tool="$(realpath "$1")"
windows_tool="$(realpath "$2")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
"$root/scripts/make-heif-corpus" "$work/corpus" || status=$?
[ "$status" -eq 0 ] || exit "$status"
cd "$work/corpus"
names=(*)
"$linux_tool" "${names[@]}" >"$work/linux"
"$root/scripts/lib/wine-run" "$windows_tool" "${names[@]}" | tr -d '\r' >"$work/windows"
if ! diff "$work/linux" "$work/windows"; then
  echo "the two builds' HEIF readers differ (< Linux, > Windows)" >&2
  exit 1
fi
echo "${#names[@]} files, the same time and bytes read on Linux and Windows;" \
  "$(grep -vc '^none' "$work/windows") dated"
