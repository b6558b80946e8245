#!/usr/bin/env bash
# Installs what building, running and testing pellexsaver needs on Debian 12.
# Runs apt-get directly as root, through sudo otherwise; installs nothing
# when every package is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev libxcb-shm0-dev libxcb-xinput-dev libxcb-randr0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libwayland-dev wayland-protocols
  xvfb openbox xdotool x11-utils x11-apps x11-xserver-utils imagemagick
  sway grim wtype xwayland weston
  fonts-ipafont-gothic fonts-dejavu-core python3 libxfixes3 libwebp-dev
  xscreensaver xscreensaver-data-extra xsecurelock dbus-x11
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream libxml2-utils man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
