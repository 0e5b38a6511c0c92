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
        --shift)
          # Its value is the next word, whatever it is.
          only_dating=1
          ((i++))
          ;;
        --exif | --no-exif | --shift=* | --keep-going | -k) only_dating=1 ;;
      esac
    else
      ((words == 0)) && command=$word
      words=$((words + 1))
    fi
  done

  COMPREPLY=()
  # A time shift is the user's to type.
  [[ -z $options_ended && ${COMP_WORDS[COMP_CWORD - 1]} == --shift ]] && return 0
  [[ -z $options_ended && $cur == --shift=* ]] && return 0
  if [[ -z $options_ended && $cur == -* ]]; then
    # The EXIF options, --shift and --keep-going go with short-to-long only; --help and
    # --version stand alone.
    local options="--dry-run -n --verbose -v --all --any-length --no-companions --no-progress"
    local dating="--exif --no-exif --shift= --keep-going -k"
    ((words == 0)) && options+=" $dating --help -h --version"
    [[ $command == short-to-long ]] && options+=" $dating"
    mapfile -t COMPREPLY < <(compgen -W "$options --" -- "$cur")
    # --shift= waits for its value on the same word.
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == --shift= ]] && compopt -o nospace 2>/dev/null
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
