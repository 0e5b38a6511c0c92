#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Wine prefix for the window's tests (made on first use): no display at all (the
# null graphics driver); on a Japanese system the designed face "ＭＳ ゴシック" drawn with
# IPAGothic, whatever fonts the host has; and the display's density in pixels per inch where
# HIZUKE_WINE_DPI gives one (96 otherwise). Wine reads the density as each program starts.
set -euo pipefail
wine_run="$(dirname "$0")/../../../scripts/lib/wine-run"
"$wine_run" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
if [ "${HIZUKE_WINE_LOCALE:-ja_JP.UTF-8}" = ja_JP.UTF-8 ]; then
  "$wine_run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /d IPAGothic /f >/dev/null
fi
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d "${HIZUKE_WINE_DPI:-96}" /f >/dev/null
