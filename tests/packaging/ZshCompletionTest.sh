#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# hizuke-cli's zsh completion: zsh reads it without an error, as compinit loads it, and it
# names every option that hizuke-cli --help names.
# Usage: ZshCompletionTest.sh COMPLETION-FILE HIZUKE-CLI
set -uo pipefail
source "$(dirname "$0")/HelpOptions.sh"
completion=$1
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! zsh -n "$completion"; then
  echo "zsh cannot read $completion"
  failures=$((failures + 1))
fi
# compinit finds the function by its file's name and its #compdef line.
cp "$completion" "$scratch/_hizuke-cli"
found=$(HOME=$scratch zsh -f -c "fpath=($scratch \$fpath); autoload -U compinit; \
  compinit -u -d $scratch/compdump; print -r -- \${_comps[hizuke-cli]}" 2>&1)
if [[ $found != _hizuke-cli ]]; then
  echo "compinit does not take it for hizuke-cli: $found"
  failures=$((failures + 1))
fi
while read -r option; do
  # The option as a word of its own: not the end of a longer one (--exif in --no-exif).
  if ! grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" "$completion"; then
    echo "option $option not offered"
    failures=$((failures + 1))
  fi
done < <(HelpOptions "$2")

[[ $failures -eq 0 ]] && echo "zsh completion offers every option"
exit $((failures > 0))
