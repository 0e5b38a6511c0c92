# Shared by the scripts: where the tree is, and installing what a fresh Debian 12 lacks.

HIZUKE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HIZUKE_BUILD="${HIZUKE_BUILD:-$HIZUKE_ROOT/build}"

# The Debian packages the build and the tests need.
HIZUKE_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev
  qt6-base-dev fonts-ipafont-gothic desktop-file-utils)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs, with apt-get, those of the named packages that are not installed yet.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  cmake -S "$HIZUKE_ROOT" -B "$HIZUKE_BUILD" -G Ninja "$@"
  cmake --build "$HIZUKE_BUILD" --parallel "$(nproc)"
}
