#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks what it declares and holds, and starts
# the program installed from it without a display.
# Usage: package_test.sh BUILD_DIR VERSION SCRATCH_DIR
set -euo pipefail
build=$1 version=$2 scratch=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/*.deb)
((${#debs[@]} == 1)) || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == integral-calculator ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), project is $version"
[[ $(field Section) == math ]] || fail "Section: $(field Section)"
depends=$(field Depends)
# Computed from the binary: without them apt would install a program that cannot start.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
    fail "Depends lacks $lib: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/integral usr/share/applications/integral.desktop \
  usr/share/icons/hicolor/scalable/apps/integral.svg usr/share/man/man1/integral.1.gz \
  usr/share/doc/integral-calculator/copyright usr/share/doc/integral-calculator/changelog.gz \
  usr/share/metainfo/example.c_seed_c2ef06fe.integral.metainfo.xml; do
  [[ -f "$root/$f" ]] || fail "package lacks /$f"
done
for size in 16 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/integral.png"
  [[ -f "$png" ]] || fail "package lacks the ${size}px icon"
  file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not ${size}x$size"
done
top=$(zcat "$root/usr/share/doc/integral-calculator/changelog.gz" | head -1)
[[ $top == "integral-calculator ($version) "* ]] ||
  fail "desktop/changelog's latest entry is not for $version: $top"
grep -qx 'License: Expat' "$root/usr/share/doc/integral-calculator/copyright" ||
  fail "the copyright file does not grant the MIT (Expat) licence"
[[ $(field Recommends) == *qt6-translations-l10n* ]] || fail "Recommends: $(field Recommends)"
[[ $(stat -c %a "$root/usr/bin/integral") == 755 ]] || fail "usr/bin/integral is not mode 755"
# A search path into the build tree would load stale libraries, or none, once installed.
if readelf -d "$root/usr/bin/integral" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the installed binary carries a library search path"
fi

entry="$root/usr/share/applications/integral.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[[ -x "$root/usr/bin/$exec_name" ]] || fail "Exec=$exec_name is not in /usr/bin of the package"

# Offscreen, the window is created and shown as on a screen; a program that cannot start
# (missing plugin, broken resource, failed layout) has ended by the time we look.
log="$scratch/run.log"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/integral" </dev/null >"$log" 2>&1 &
pid=$!
sleep 1.5
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  cat "$log" >&2
  fail "the installed program ended within 1.5 s (status $status)"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "package OK: $(basename "$deb")"
