#!/usr/bin/env bash
# Installs what is missing, builds, installs Zettelwerk into its program folder and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cmake --install build >/dev/null
exec ./build/zettelwerk "$@"
