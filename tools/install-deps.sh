#!/usr/bin/env bash
# Installs the Debian packages needed to build and test MERIDOLAN.
# Idempotent: packages already present are skipped, so a second run is quick.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libfluidsynth-dev timgm6mb-soundfont
  libqt6opengl6-dev libqt6openglwidgets6 libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libassimp-dev libzip-dev zlib1g-dev libffi-dev
  pulseaudio xdg-utils unzip
  libqscintilla2-qt6-dev
  xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
