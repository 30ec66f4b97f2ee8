#!/usr/bin/env bash
# Installs what is missing, builds the program and its command-line companion (not the tests
# and benchmarks: scripts/test.sh builds those), installs them into the program folder and
# starts Zettelwerk.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zettelwerk zettelwerk-cli
cmake --install build >/dev/null
exec ./build/zettelwerk "$@"
