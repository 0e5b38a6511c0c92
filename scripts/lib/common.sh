# SPDX-License-Identifier: MIT
# Shared by the scripts: where the tree is, and installing what a fresh Debian 12 lacks.

HIZUKE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
HIZUKE_BUILD="${HIZUKE_BUILD:-$HIZUKE_ROOT/build}"

# The Debian packages the build and the tests need. exiftool and ImageMagick make and read
# the EXIF corpus the engine's reader is held to, and heif-enc (libheif-examples) encodes its
# HEIF pictures; FUSE and the file-system tools let the tests mount a FAT and an exFAT image
# and a pass-through folder (skipped where /dev/fuse cannot be used). xsltproc makes the
# window's design table from its layout file; xmllint writes the layout file as XML tools do,
# for the layout's test; gettext makes the message catalogues. ICU tells the tests which
# characters are format characters; strace shows them what a run opens. Xvfb, openbox and
# xdotool run the program itself under a private X server for a test that drives it as a
# user does.
HIZUKE_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev gettext locales libicu-dev strace
  qt6-base-dev fonts-ipafont-gothic desktop-file-utils xsltproc
  libimage-exiftool-perl imagemagick libheif-examples
  fuse3 bindfs fusefat dosfstools exfat-fuse exfatprogs libxml2-utils
  xvfb x11-utils openbox xdotool)

# What the packages and their checks need: the .deb's dependencies (dpkg-shlibdeps), man
# pages, bash and zsh completion, AppStream data, lintian, and the icons' renderer.
HIZUKE_PACKAGING_PACKAGES=(dpkg-dev file man-db groff-base bash-completion zsh appstream lintian
  librsvg2-bin)

# What scripts/bench needs besides: the peers it times hizuke against, and what makes its
# camera-sized corpus.
HIZUKE_BENCH_PACKAGES=(jhead exiv2 libimage-exiftool-perl imagemagick)

# What the Windows build and its tests under Wine need besides; NSIS makes the setup program,
# and tmux gives hizuke-cli.exe a terminal, so that Wine runs it in a console.
HIZUKE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest locales nsis tmux)
HIZUKE_WINDOWS_BUILD="$HIZUKE_ROOT/build-windows"

# The desktop icon's sizes in pixels, rendered from packaging/icons/hizuke.svg (and
# installed by packaging/CMakeLists.txt, which lists them too).
HIZUKE_ICON_SIZES="16 22 24 32 48 64 128 256"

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
  # Warnings are errors in our own builds only; a packager's build just shows them.
  cmake -S "$HIZUKE_ROOT" -B "$HIZUKE_BUILD" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  cmake --build "$HIZUKE_BUILD" --parallel "$(nproc)"
}

# The tests hold the Japanese texts in ja_JP.UTF-8 and the English ones in en_US.UTF-8 (and C).
# Wine takes its ANSI code page from the locale: ja_JP.UTF-8 gives 932, en_US.UTF-8 1252.
ensure_test_locales() {
  local locale
  for locale in ja_JP en_US; do
    locale -a 2>/dev/null | grep -qix "$locale.utf8" && continue
    echo "Generating the $locale.UTF-8 locale"
    as_root localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  done
}

# The engine, hizuke-cli.exe and the Windows tests, cross-compiled, in a tree of their own;
# one test compares hizuke-cli.exe with the Linux build's hizuke-cli, which must exist.
configure_and_build_windows() {
  HIZUKE_BUILD="$HIZUKE_WINDOWS_BUILD" configure_and_build \
    -DCMAKE_TOOLCHAIN_FILE="$HIZUKE_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DHIZUKE_HOST_CLI="$HIZUKE_BUILD/bin/hizuke-cli" "$@"
}
