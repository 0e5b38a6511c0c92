# SPDX-License-Identifier: MIT
# Sourced by the packaging tests: the options hizuke-cli --help names, one a line (from the
# English help, whatever the caller's locale).
HelpOptions() {
  LC_ALL=C "$1" --help | grep -oE '(^|[ [|])--?[a-z][a-z-]*' | sed 's/^[ [|]//' | LC_ALL=C sort -u
}
