#!/usr/bin/env bash
# scripts/measure-startup measures right under a comma locale, where bash's clock
# ($EPOCHREALTIME) is written with a comma: a stand-in program that takes 1.5 s must measure so.
# Usage: measure_startup_test.sh SCRATCH_DIR
set -uo pipefail
scratch=$1
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/measure-startup
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
# A comma locale of our own where the system has none installed.
if [[ $(LC_ALL=ru_RU.UTF-8 locale decimal_point 2>/dev/null) != , ]]; then
  localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" >/dev/null 2>&1 ||
    { echo "SKIP: localedef could not build ru_RU.UTF-8"; exit 0; }
  export LOCPATH=$scratch
fi
printf '#!/bin/sh\nsleep 1.5\n' >"$scratch/program"
chmod +x "$scratch/program"
out=$(LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "$script" "$scratch/program" 3 2>&1)
if [[ $out =~ min\ ([0-9]+)\ ms,\ median\ ([0-9]+)\ ms,\ max\ ([0-9]+)\ ms$ ]] &&
  ((BASH_REMATCH[1] >= 1500 && BASH_REMATCH[1] <= BASH_REMATCH[2] &&
    BASH_REMATCH[2] <= BASH_REMATCH[3] && BASH_REMATCH[3] < 60000)); then
  exit 0
fi
echo "FAIL: $out" >&2
exit 1
