#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# when any is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config python3 ccache
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcadical-dev libbdd-dev python3-sympy qt6-svg-dev
  libgraphviz-dev   # decision diagrams, laid out by Graphviz's library in the process
  coinor-libcbc-dev libgfortran-12-dev
  fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick openbox
  clang libclang-rt-14-dev
  desktop-file-utils appstream libxml2-utils shared-mime-info groff-base
  iverilog ghdl python3-z3   # the tests run what convert writes in Verilog, VHDL and SMT-LIB
  pybind11-dev python3-dev python3-numpy python3-pytest python3-hypothesis   # the Python module and its tests
  python3-venv python3-setuptools python3-pip git                            # pip install . into a venv
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
