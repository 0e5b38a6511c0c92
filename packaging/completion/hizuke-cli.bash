# SPDX-License-Identifier: MIT
# bash completion for hizuke-cli: the options, then the command, then one folder.

_hizuke_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local word words=0 options_ended=
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $options_ended && $word == -- ]]; then
      options_ended=1
    elif [[ -z $options_ended && $word == -* && $word != - ]]; then
      case $word in
        -h | --help | --version) return 0 ;;
      esac
    else
      words=$((words + 1))
    fi
  done

  COMPREPLY=()
  if [[ -z $options_ended && $cur == -* ]]; then
    local options="--dry-run -n --help -h --version"
    ((words == 0)) || options="--dry-run -n"
    mapfile -t COMPREPLY < <(compgen -W "$options --" -- "$cur")
  elif ((words == 0)); then
    mapfile -t COMPREPLY < <(compgen -W "short-to-long long-to-short" -- "$cur")
  elif ((words == 1)); then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  fi
  return 0
}
complete -F _hizuke_cli hizuke-cli
