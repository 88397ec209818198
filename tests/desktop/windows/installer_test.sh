#!/usr/bin/env bash
# Installs the program silently with its installer into a Wine prefix, once per user and once
# for all users, finds what an installed program leaves (files, Start-menu entry, entry in the
# installed programs), starts the installed program and sees its window stay, closes it, and
# removes it silently as the system's list of installed programs would; the host's desktop menu
# and icon folders stay untouched throughout.
# Usage: installer_test.sh SETUP.exe WINE_PREFIX find_main_window.exe SCRATCH_DIR VERSION
set -euo pipefail
setup=$1 prefix=$2 finder=$3 scratch=$4 version=$5
mkdir -p "$scratch"
# Where a desktop's menu and icons would be written: the test prefix must leave them alone.
host=$scratch/host
rm -rf "$host" && mkdir -p "$host/data" "$host/config"
export XDG_DATA_HOME=$host/data XDG_CONFIG_HOME=$host/config
wine_run=$(cd "$(dirname "$0")/../../../scripts" && pwd)/wine-run

fail() { echo "FAIL: $*" >&2; exit 1; }
win() { "$wine_run" --prefix="$prefix" "$@"; }
# A Windows path of the prefix as a Unix path.
unix_path() { win winepath -u "$1" | tr -d '\r'; }
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\integral-calculator'
# A value of the uninstall key under HKCU or HKLM, empty when there is none.
reg_value() {
  win reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
wait_gone() {
  for _ in $(seq 300); do
    [[ ! -e "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

start_menu() {
  unix_path "$(win cmd /c echo "%$1%" | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs"
}

# The prefix is the build's: what a failed earlier run left must not decide this one.
clean_leftovers() {
  local root=$1 menu_var=$2 location
  location=$(reg_value "$root" InstallLocation)
  if [[ -n "$location" ]]; then rm -rf "$(unix_path "$location")"; fi
  win reg delete "$root\\$key" /f >/dev/null 2>&1 || true
  rm -f "$(start_menu "$menu_var")/Вычисление интеграла.lnk"
}

check_mode() {
  local mode=$1 root=$2 menu_var=$3
  clean_leftovers "$root" "$menu_var"
  echo "== install for $mode"
  win "$setup" /S "/$mode" || fail "the installer failed for $mode"

  local location
  location=$(reg_value "$root" InstallLocation)
  [[ -n "$location" ]] || fail "no uninstall entry under $root after installing for $mode"
  [[ $(reg_value "$root" InstallMode) == "$mode" ]] || fail "uninstall entry does not say $mode"
  # What the system's list of programs shows beside the name.
  [[ $(reg_value "$root" DisplayVersion) == "$version" ]] ||
    fail "DisplayVersion $(reg_value "$root" DisplayVersion), not $version"
  [[ -n $(reg_value "$root" Publisher) ]] || fail "no Publisher"
  [[ $(reg_value "$root" URLInfoAbout) == https://* ]] || fail "no URLInfoAbout"
  local size
  size=$(reg_value "$root" EstimatedSize)
  ((size > 100 && size < 100000)) || fail "EstimatedSize $size KiB"
  local dir exe menu shortcut
  dir=$(unix_path "$location")
  exe="$dir/integral.exe"
  [[ -f "$exe" && -f "$dir/uninstall.exe" ]] || fail "$dir lacks integral.exe or uninstall.exe"
  menu=$(start_menu "$menu_var")
  shortcut=("$menu"/*.lnk)
  [[ ${#shortcut[@]} == 1 && -f "${shortcut[0]}" ]] ||
    fail "expected one Start-menu entry in $menu, found: $(ls "$menu")"
  [[ $(basename "${shortcut[0]}") == 'Вычисление интеграла.lnk' ]] ||
    fail "Start-menu entry named $(basename "${shortcut[0]}")"

  echo "== start the installed program"
  # Its output goes to a file: a program left running must not hold CTest's pipe open.
  win "$location\\integral.exe" >"$scratch/program.log" 2>&1 &
  local program=$!
  trap 'win taskkill /f /im integral.exe >/dev/null 2>&1 || true' EXIT
  win "$finder" "$location\\integral.exe" --timeout-ms 30000 || fail "no window appeared"
  sleep 2
  kill -0 $program 2>/dev/null || fail "the program ended by itself"
  win "$finder" "$location\\integral.exe" --close --timeout-ms 5000 ||
    fail "the window went away by itself"
  local status=0
  wait $program || status=$?
  ((status == 0)) || fail "the program ended with status $status when closed"
  trap - EXIT

  echo "== uninstall for $mode"
  local quiet
  quiet=$(reg_value "$root" QuietUninstallString)
  [[ "$quiet" =~ ^\"([^\"]*uninstall\.exe)\"\ (.*/S)$ ]] || fail "QuietUninstallString: $quiet"
  # As the system runs it: the program and the arguments exactly as registered.
  local arguments
  read -ra arguments <<<"${BASH_REMATCH[2]}"
  win "${BASH_REMATCH[1]}" "${arguments[@]}" || fail "the uninstaller failed"
  # The uninstaller runs on from a copy of itself after the first process ends.
  wait_gone "$exe" || fail "$exe is still there"
  wait_gone "${shortcut[0]}" || fail "the Start-menu entry is still there"
  wait_gone "$dir" || fail "$dir is still there"
  for _ in $(seq 100); do
    [[ -z $(reg_value "$root" InstallLocation) ]] && break
    sleep 0.1
  done
  [[ -z $(reg_value "$root" InstallLocation) ]] || fail "the uninstall entry is still there"
}

check_mode CurrentUser HKCU APPDATA
check_mode AllUsers HKLM ALLUSERSPROFILE
sleep 2  # Wine's menu builder would write on after the installer ends
left=$(find "$host" -mindepth 1 -not -type d)
[[ -z "$left" ]] || fail "the host's desktop menu or icons were written: $left"
echo "PASS"
