#!/usr/bin/env bash
# Installs what is missing, builds and starts the program: in a window when a
# display exists; without one, the UI driver runs it on the headless screen,
# writes a PNG of the main window to out/unpacker.png and says where.
# UG_DISPLAY=headless or UG_DISPLAY=sdl overrides the choice.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target Unpacker uidriver

case "${UG_DISPLAY:-}" in
  sdl) display=sdl ;;
  headless) display=headless ;;
  "") if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then display=sdl; else display=headless; fi ;;
  *) echo "run.sh: UG_DISPLAY must be headless or sdl, not \"$UG_DISPLAY\"" >&2; exit 2 ;;
esac

if [[ $display == sdl ]]; then
  exec build/bin/Unpacker
fi
# The program runs from its build folder as it would on a desktop: it reads
# and, when it ends, writes Params.ini there.
mkdir -p out
echo "snap main $PWD/out/unpacker.png" | build/tools/uidriver/uidriver --exe-dir build/bin -
