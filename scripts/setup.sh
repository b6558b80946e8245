#!/usr/bin/env bash
# Installs what pellexsaver needs on Debian 12: `setup.sh build` what building
# the programs needs (the Build-Depends of debian/control, and the tools of a
# package build), `setup.sh` or `setup.sh test` that and what the tests,
# benchmarks and fuzzers need. Runs apt-get directly as root, through sudo
# otherwise; installs nothing when every package is already there.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config debhelper dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libxcb-shm0-dev libxcb-xinput-dev libxcb-randr0-dev
  libwayland-dev wayland-protocols libwebp-dev
)
test_packages=(
  qt6-qpa-plugins libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick
  sway swayidle swaylock grim wtype xwayland weston
  fonts-ipafont-gothic fonts-dejavu-core python3 libxfixes3
  xscreensaver xscreensaver-data-extra xsecurelock dbus-x11
  clang libclang-rt-14-dev
  file lintian desktop-file-utils appstream libxml2-utils man-db
  locales
  emscripten nodejs chromium chromium-driver
)

case "${1:-test}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [build | test]" >&2; exit 2 ;;
esac

# Locales the tests switch to: the settings must read "2.5" the same under a
# decimal comma.
locales_wanted=()
[ "${1:-test}" = build ] || locales_wanted=(de_DE.UTF-8)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_locales=()
for l in "${locales_wanted[@]}"; do
  # locale -a spells UTF-8 as "utf8".
  locale -a 2>/dev/null | grep -qix "${l%%.*}\.utf-\?8" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages or locales are missing and there is no sudo to install them: ${missing[*]} ${missing_locales[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
for l in "${missing_locales[@]}"; do
  "${as_root[@]}" localedef -i "${l%%.*}" -c -f UTF-8 "$l"
done
