#!/usr/bin/env bash
# Installs what is missing, builds and starts the program: in a window when a
# display exists, otherwise it writes a PNG of the main window and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target demo
exec build/tools/demo/demo "$@"
