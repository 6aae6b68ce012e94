#!/usr/bin/env bash
# package_test.sh BUILD_DIR: makes the .deb and checks what it holds and declares.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/tarvex_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no tarvex_*.deb was made"
dpkg-deb --contents "$deb" > "$tmp/contents"
for f in ./usr/bin/tarvex ./usr/bin/tarvex-headless ./usr/bin/tarvex-sim \
         ./usr/share/tarvex/Graph.nsr ./usr/share/tarvex/Text.nsr \
         ./usr/share/applications/tarvex.desktop ./usr/share/icons/hicolor/256x256/apps/tarvex.png; do
  grep -q " $f\$" "$tmp/contents" || fail "the package lacks $f"
done
info=$(dpkg-deb --info "$deb")
for dep in libsdl2 libpng libjpeg libvorbisfile libfreetype libfontconfig fonts-ipafont-gothic; do
  echo "$info" | grep -i '^ Depends:' | grep -q "$dep" || fail "the package does not depend on $dep: $(echo "$info" | grep -i depends)"
done
echo "package test passed: $(basename "$deb")"
