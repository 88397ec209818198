#!/usr/bin/env bash
# Started where no display can be opened, the program says so in one line and ends with exit
# code 1: no abort, no core file.
# Usage: no_display_test.sh PROGRAM SCRATCH_DIR
set -uo pipefail
program=$1 scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch" || exit 1
ulimit -c unlimited 2>/dev/null  # an abort would leave its core file here
failed=0
check() {  # what, then the environment to start under
  local what=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" </dev/null >out.txt 2>err.txt
  local status=$? lines
  lines=$(wc -l <err.txt)
  if ((status != 1)) || ((lines != 1)) || ! grep -q 'integral: needs a graphical display' err.txt ||
    [[ -s out.txt ]] || compgen -G 'core*' >/dev/null; then
    echo "FAIL ($what): exit status $status, $lines lines on standard error:" >&2
    cat err.txt out.txt >&2
    ls core* 2>/dev/null >&2
    failed=1
  fi
  rm -f core*
}
check "no display set"
check "a display nobody serves" DISPLAY=:93
check "Wayland without a compositor" XDG_RUNTIME_DIR="$scratch" WAYLAND_DISPLAY=nowhere \
  QT_QPA_PLATFORM=wayland
exit $failed
