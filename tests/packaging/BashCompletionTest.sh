#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives hizuke-cli's bash completion in a real bash: it is registered for hizuke-cli, for a
# table of half-typed command lines it offers what the program would take there, and it offers
# every option that hizuke-cli --help names.
# Usage: BashCompletionTest.sh COMPLETION-FILE HIZUKE-CLI
set -uo pipefail
source "$(dirname "$0")/HelpOptions.sh"
completion=$(realpath "$1")
options=$(HelpOptions "$2" | paste -sd' ' -)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/photos" "$scratch/pets" "$scratch/-odd"
touch "$scratch/photos.jpg"
cd "$scratch" || exit 1

source "$completion"
failures=0

registered=$(complete -p hizuke-cli 2>&1)
if [[ $registered != "complete -F _hizuke_cli hizuke-cli" ]]; then
  echo "not registered for hizuke-cli: $registered"
  failures=$((failures + 1))
fi

# Completes the last word of a command line; prints the offers sorted, one line.
Offers() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#1}
  COMPREPLY=()
  _hizuke_cli hizuke-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' ' -
}

Expect() {
  local line=$1 expected=$2 actual
  actual=$(Offers "$line")
  if [[ $actual != "$expected" ]]; then
    echo "'$line': expected '$expected', got '$actual'"
    failures=$((failures + 1))
  fi
}

Expect "hizuke-cli " "long-to-short short-to-long"
Expect "hizuke-cli s" "short-to-long"
Expect "hizuke-cli --" "-- --all --any-length --dry-run --exif --help --keep-going \
--no-companions --no-exif --no-progress --shift= --verbose --version"
Expect "hizuke-cli -" "-- --all --any-length --dry-run --exif --help --keep-going \
--no-companions --no-exif --no-progress --shift= --verbose --version -h -k -n -v"
# An option with a value is offered with its "=".
for option in $options; do
  [[ " $(Offers "hizuke-cli -") " == *" $option "* || " $(Offers "hizuke-cli -") " == *" $option= "* ]] ||
    Expect "hizuke-cli -" "(with $option)"
done
Expect "hizuke-cli -n l" "long-to-short"
Expect "hizuke-cli --dry-run " "long-to-short short-to-long"
Expect "hizuke-cli short-to-long " "-odd pets photos"
Expect "hizuke-cli long-to-short ph" "photos"
Expect "hizuke-cli short-to-long -" "-- --all --any-length --dry-run --exif --keep-going \
--no-companions --no-exif --no-progress --shift= --verbose -k -n -v"
Expect "hizuke-cli long-to-short -" \
  "-- --all --any-length --dry-run --no-companions --no-progress --verbose -n -v"
Expect "hizuke-cli -v --al" "--all"
Expect "hizuke-cli --exif " "short-to-long"
Expect "hizuke-cli --no-exif " "short-to-long"
Expect "hizuke-cli --shift=-1:00 " "short-to-long"
Expect "hizuke-cli --shift " ""
Expect "hizuke-cli --shift -1:00 " "short-to-long"
Expect "hizuke-cli --shift=" ""
Expect "hizuke-cli --sh" "--shift="
Expect "hizuke-cli --any-length " "long-to-short short-to-long"
Expect "hizuke-cli -k " "short-to-long"
Expect "hizuke-cli --keep-going --no-progress " "short-to-long"
Expect "hizuke-cli short-to-long -- -" "-odd"
Expect "hizuke-cli short-to-long photos " ""
Expect "hizuke-cli --help " ""
Expect "hizuke-cli --version -" ""

# Where bash-completion is installed, its loader finds the file by the program's name, as it
# lies in completions/ once installed, on first use.
loader=/usr/share/bash-completion/bash_completion
if [[ -r $loader ]]; then
  mkdir -p "$scratch/user/completions"
  cp "$completion" "$scratch/user/completions/hizuke-cli"
  found=$(BASH_COMPLETION_USER_DIR=$scratch/user bash --norc -c \
    "source $loader; __load_completion hizuke-cli; complete -p hizuke-cli" 2>&1)
  if [[ $found != "complete -F _hizuke_cli hizuke-cli" ]]; then
    echo "bash-completion does not load it by the program's name: $found"
    failures=$((failures + 1))
  fi
fi

[[ $failures -eq 0 ]] && echo "all completion cases pass"
exit $((failures > 0))
