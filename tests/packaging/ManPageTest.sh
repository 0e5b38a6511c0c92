#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man pages render without a warning from man and groff, have the sections a reader looks
# for, and hizuke-cli(1) describes every option that hizuke-cli --help names.
# Usage: ManPageTest.sh HIZUKE-CLI PAGE...
set -uo pipefail
source "$(dirname "$0")/HelpOptions.sh"
cli=$1
shift
failures=0
Fail() {
  echo "$*"
  failures=$((failures + 1))
}

for page in "$@"; do
  name=$(basename "$page")
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$page.warnings")
  [ -s "$page.warnings" ] && Fail "$name: $(cat "$page.warnings")"
  for section in NAME SYNOPSIS DESCRIPTION "NAME FORMAT" "EXIT STATUS" ENVIRONMENT EXAMPLES \
    "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || Fail "$name: no $section section"
  done
  grep -q 'TZ' <<<"$text" || Fail "$name: says nothing of TZ"
  if [ "$name" = hizuke-cli.1 ]; then
    while read -r option; do
      grep -qE -- "(^|[ ,])$option([ ,]|$)" <<<"$text" || Fail "$name: option $option not described"
    done < <(HelpOptions "$cli")
    for status in 0 1 2; do
      grep -qE "^ {7}$status( |$)" <<<"$text" || Fail "$name: exit status $status not described"
    done
  fi
done
[ "$failures" -eq 0 ] && echo "man pages clean: $*"
exit $((failures > 0))
