#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man pages render without a warning from man and groff, have the sections a reader looks
# for, and hizuke-cli(1) describes every option that hizuke-cli --help names. A page under a
# ja/ folder is the Japanese one: it is rendered as man shows an installed Japanese page (in
# ja_JP.UTF-8, from a ja/man1 folder, so with groff's Japanese line breaking) and has the
# sections under their Japanese names.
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
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

sections=(NAME SYNOPSIS DESCRIPTION "NAME FORMAT" "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO")
japanese_sections=(名前 書式 説明 名前の形式 終了ステータス 環境変数 例 関連項目)

# The page as man shows it on a terminal of 80 columns; its warnings in $page.warnings.
Render() {
  local page=$1 language=$2
  if [ "$language" = ja ]; then
    # man takes a page's language from the folder after a "man" one in its path.
    mkdir -p "$scratch/man/ja/man1"
    cp "$page" "$scratch/man/ja/man1/"
    LC_ALL=ja_JP.UTF-8 MANPATH="$scratch/man" MANWIDTH=80 man --warnings -E UTF-8 1 \
      "$(basename "$page" .1)" 2>"$page.warnings"
  else
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$page.warnings"
  fi
}

for page in "$@"; do
  name=$(basename "$page")
  language=$(basename "$(dirname "$page")")
  [ "$language" = ja ] || language=en
  text=$(Render "$page" "$language")
  [ -n "$text" ] || Fail "$language/$name: man shows nothing"
  [ -s "$page.warnings" ] && Fail "$language/$name: $(cat "$page.warnings")"
  expected=("${sections[@]}")
  [ "$language" = ja ] && expected=("${japanese_sections[@]}")
  for section in "${expected[@]}"; do
    grep -qx "$section" <<<"$text" || Fail "$language/$name: no $section section"
  done
  grep -q 'TZ' <<<"$text" || Fail "$language/$name: says nothing of TZ"
  if [ "$name" = hizuke-cli.1 ]; then
    while read -r option; do
      grep -qE -- "(^|[ ,(])$option([ ,)]|$)" <<<"$text" ||
        Fail "$language/$name: option $option not described"
    done < <(HelpOptions "$cli")
    for status in 0 1 2; do
      grep -qE "^ {7}$status( |$)" <<<"$text" ||
        Fail "$language/$name: exit status $status not described"
    done
  fi
done
[ "$failures" -eq 0 ] && echo "man pages clean: $*"
exit $((failures > 0))
