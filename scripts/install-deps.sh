#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: install-deps.sh run|test
set -euo pipefail
mode=${1:-run}

packages=(
  build-essential cmake ninja-build ccache pkg-config gettext
  libicu-dev libespeak-ng-dev espeak-ng-data libsdl2-dev libsdl2-mixer-dev
  libwxgtk3.2-dev wx3.2-i18n libgtk-3-dev libx11-dev libcups2-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev ca-certificates
  libcmark-dev
  # The update's installer is checked with it before anything else happens.
  osslsigncode
)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev sox python3 openssl
             xvfb xauth xdotool x11-xkb-utils xkb-data libxtst-dev)
  # The dialogs' focus is tested with a window manager too.
  packages+=(openbox)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
