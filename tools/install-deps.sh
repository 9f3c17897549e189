#!/usr/bin/env bash
# Installs what building and testing ravnlog needs, when it is missing.
# As root it installs the Debian packages itself; otherwise it names them.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake || need+=(cmake)
have_cmd g++ || need+=(g++)
have_cmd make || need+=(make)
have_pkg libncurses-dev || need+=(libncurses-dev)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
if [ "${1:-}" = "--test" ]; then
  have_cmd tmux || need+=(tmux)
  have_pkg hamradio-files || need+=(hamradio-files)
  have_cmd node || need+=(nodejs)
  have_cmd npm || need+=(npm)
  have_pkg trustedqsl || need+=(trustedqsl)
  have_cmd tlf || need+=(tlf)
fi

if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && have_cmd apt-get; then
    echo "Installing: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "Missing packages: ${need[*]}"
    echo "Install them with: sudo apt-get install ${need[*]}"
    exit 1
  fi
fi

# The independent ADIF readers of the export tests come from npm.
if [ "${1:-}" = "--test" ] && [ -f tests/exports/readers/package.json ] &&
   [ ! -d tests/exports/readers/node_modules ]; then
  (cd tests/exports/readers && npm ci --silent --no-audit --no-fund 2>/dev/null ||
     npm install --silent --no-audit --no-fund)
fi
exit 0
