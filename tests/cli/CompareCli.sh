#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs both commands on the same files with the Linux build's hizuke-cli and with
# hizuke-cli.exe under Wine, and fails unless both leave the same names behind.
# Usage: CompareCli.sh LINUX_CLI WINDOWS_CLI_EXE
set -euo pipefail
linux_cli="$(realpath "$1")"
windows_cli="$(realpath "$2")"
wine_run="$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/wine-run"
export TZ="${TZ:-Asia/Tokyo}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Names that both builds select: at most 12 bytes in UTF-8 and in Shift-JIS alike.
make_files() {
  mkdir -p "$1"
  printf '\xff\xd8 TimeDate:924080700\r\n' >"$1/DSC00012.JPG"
  printf '\xff\xd8 TimeDate:0\x00' >"$1/a.jpg"
  printf '\xff\xd8 no tag' >"$1/b.jpg"
  touch -d '2003-07-08 09:10:11' "$1/b.jpg"
  printf '\xff\xd8 TimeDate:1700000000\r' >"$1/写真.jpg"
  printf '\xff\xd8 no tag' >"$1/表紙.jpg"
  touch -d '2011-03-04 05:06:07' "$1/表紙.jpg"
  local when name
  for when in 'winter 2024-01-15 12:00:00' 'summer 2024-07-15 12:00:30' \
    'spring 2003-03-20 12:00:00' 'switch 2024-03-31 01:30:00' 'autumn 2024-10-27 00:30:00'; do
    name="${when%% *}.jpg"
    printf '\xff\xd8 no tag' >"$1/$name"
    touch -d "${when#* } UTC" "$1/$name"
  done
  printf 'text' >"$1/notes.txt"
  # Camera files with an EXIF DateTimeOriginal, little- and big-endian.
  printf '\xff\xd8\xff\xe1\x00\x48\x45\x78\x69\x66\x00\x00\x49\x49\x2a\x00\x08\x00\x00\x00\x01\x00\x69\x87\x04\x00\x01\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x00\x00\x01\x00\x03\x90\x02\x00\x14\x00\x00\x00\x2c\x00\x00\x00\x00\x00\x00\x00\x32\x30\x32\x34\x3a\x30\x36\x3a\x31\x35\x20\x31\x34\x3a\x33\x32\x3a\x31\x30\x00\xff\xda\x00\x03\x01\xff\xd9' >"$1/camera1.jpg"
  printf '\xff\xd8\xff\xe1\x00\x48\x45\x78\x69\x66\x00\x00\x4d\x4d\x00\x2a\x00\x00\x00\x08\x00\x01\x87\x69\x00\x04\x00\x00\x00\x01\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x01\x90\x03\x00\x02\x00\x00\x00\x14\x00\x00\x00\x2c\x00\x00\x00\x00\x32\x30\x32\x33\x3a\x31\x32\x3a\x33\x31\x20\x32\x33\x3a\x35\x39\x3a\x30\x30\x00\xff\xda\x00\x03\x01\xff\xd9' >"$1/camera2.jpg"
  touch -d '2020-02-02 02:02:02' "$1/camera1.jpg" "$1/camera2.jpg"
  # Companions of both sidecar forms and a RAW, one of a Shift-JIS name, a .jpeg, and a
  # phone's name for --any-length.
  printf 'raw' >"$1/camera1.ARW"
  printf 'sidecar' >"$1/camera1.jpg.xmp"
  printf 'sidecar' >"$1/写真.xmp"
  printf 'ÿØ TimeDate:1000000000' >"$1/photo.jpeg"
  cp "$1/camera1.jpg" "$1/IMG_20240615_143210.jpg"
}

listing() { (cd "$1" && LC_ALL=C ls -1A); }

compare() {
  if ! diff <(listing "$work/linux") <(listing "$work/windows"); then
    echo "after $1 the two builds' names differ (< Linux, > Windows)" >&2
    exit 1
  fi
}

make_files "$work/linux"
make_files "$work/windows"
original="$(listing "$work/linux")"
exif_names=""

for command in short-to-long long-to-short "--no-exif short-to-long" long-to-short \
  "--any-length --shift=-1:30 short-to-long" "--any-length long-to-short"; do
  # shellcheck disable=SC2086  # the option and the command are two words
  "$linux_cli" $command "$work/linux" >/dev/null
  # shellcheck disable=SC2086
  (cd "$work/windows" && "$wine_run" "$windows_cli" $command >/dev/null)
  compare "$command"
  [ "$command" = short-to-long ] && exif_names="$(listing "$work/windows")"
  echo "$command in $TZ:"
  listing "$work/windows" | sed 's/^/  /'
done

for name in '2024-06-15 14;32 camera1.jpg' '2023-12-31 23;59 camera2.jpg' \
  '2024-06-15 14;32 camera1.ARW' '2024-06-15 14;32 camera1.jpg.xmp'; do
  if ! grep -qxF "$name" <<<"$exif_names"; then
    echo "short-to-long did not name $name from the camera's EXIF time, with its companions" >&2
    exit 1
  fi
done

if [ "$(listing "$work/windows")" != "$original" ]; then
  echo "long-to-short did not give the original names back" >&2
  exit 1
fi
