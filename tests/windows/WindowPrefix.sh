#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the tests' Wine prefix for windows: no display at all (the null graphics driver),
# and the designed face "ＭＳ ゴシック" drawn with IPAGothic, whatever fonts the host has.
set -euo pipefail
wine_run="$(dirname "$0")/../../scripts/lib/wine-run"
"$wine_run" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
"$wine_run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /d IPAGothic /f >/dev/null
