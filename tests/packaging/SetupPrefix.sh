#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the setup program's Wine prefix (made on first use): no display (the null graphics
# driver), and a home folder of the test's own with Pictures, Documents and Desktop folders
# holding a file each, which Wine makes the user's folders and which the test holds unchanged.
set -euo pipefail
wine_run="$(dirname "$0")/../../scripts/lib/wine-run"
for folder in Pictures Documents Desktop; do
  mkdir -p "$HOME/$folder"
  printf 'the user'"'"'s own\n' >"$HOME/$folder/mine.txt"
done
"$wine_run" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# What an earlier run that stopped half-way may have left: the tests start on a user who has
# never installed hizuke.
rm -rf "$HIZUKE_WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/hizuke
rm -f "$HIZUKE_WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/hizuke.lnk
"$wine_run" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\hizuke' /f \
  >/dev/null 2>&1 || true
