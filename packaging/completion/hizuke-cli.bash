# SPDX-License-Identifier: MIT
# bash completion for hizuke-cli: the options, then the command, then one folder.

_hizuke_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local word words=0 options_ended= command= only_dating=
  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $options_ended && $word == -- ]]; then
      options_ended=1
    elif [[ -z $options_ended && $word == -* && $word != - ]]; then
      case $word in
        -h | --help | --version) return 0 ;;
        --exif | --keep-going | -k) only_dating=1 ;;
      esac
    else
      ((words == 0)) && command=$word
      words=$((words + 1))
    fi
  done

  COMPREPLY=()
  if [[ -z $options_ended && $cur == -* ]]; then
    # --exif and --keep-going go with short-to-long only; --help and --version stand alone.
    local options="--dry-run -n --verbose -v --all --no-progress"
    ((words == 0)) && options+=" --exif --keep-going -k --help -h --version"
    [[ $command == short-to-long ]] && options+=" --exif --keep-going -k"
    mapfile -t COMPREPLY < <(compgen -W "$options --" -- "$cur")
  elif ((words == 0)); then
    local commands="short-to-long long-to-short"
    [[ -n $only_dating ]] && commands=short-to-long
    mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
  elif ((words == 1)); then
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -d -- "$cur")
  fi
  return 0
}
complete -F _hizuke_cli hizuke-cli
