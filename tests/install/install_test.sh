#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a temporary prefix and plays the
# installed game headless from there, as a player would after installing it.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tarvex bin/tarvex-headless bin/tarvex-sim bin/tarvex-nsr bin/tarvex-lint \
         bin/tarvex-world share/tarvex/Graph.nsr share/tarvex/Graph2.nsr share/tarvex/Sound.nsr \
         share/tarvex/Text.nsr share/applications/tarvex.desktop \
         share/icons/hicolor/48x48/apps/tarvex.png share/icons/hicolor/128x128/apps/tarvex.png \
         share/icons/hicolor/256x256/apps/tarvex.png; do
  [ -f "$prefix/$f" ] || fail "the installation lacks $f"
done

# The logos and the title, long enough for the settings to be read and written back.
steps=$tmp/steps.txt
printf 'frames 20\nwait 3000\nframes 20\nmode\n' > "$steps"
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
listing > "$tmp/before"

mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/xdg
"$prefix/bin/tarvex-headless" "$steps" > "$tmp/out1" || fail "the installed game did not run: $(cat "$tmp/out1")"
grep -q "TitleMode" "$tmp/out1" || fail "the installed game did not reach the title: $(cat "$tmp/out1")"
settings=$XDG_DATA_HOME/tarvex/Save/config.sav
[ -f "$settings" ] || fail "no settings file under XDG_DATA_HOME ($(find "$tmp/xdg" "$tmp/home" 2>/dev/null | tr '\n' ' '))"
listing > "$tmp/after"
diff -q "$tmp/before" "$tmp/after" >/dev/null || fail "the game wrote into the installation: $(diff "$tmp/before" "$tmp/after" | head -5)"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the game wrote into the folder it was started from"

# A second start reads the same file: a music volume set in it survives the run
# (a game that missed the file would write its defaults back).
printf '\x39\x30\x00\x00' | dd of="$settings" bs=1 seek=4 conv=notrunc status=none
"$prefix/bin/tarvex-headless" "$steps" > "$tmp/out2" || fail "the second start failed"
[ "$(od -An -t d4 -j 4 -N 4 "$settings" | tr -d ' ')" = 12345 ] || fail "the second start did not find the settings"

# Without XDG_DATA_HOME the player's folder is ~/.local/share/tarvex.
unset XDG_DATA_HOME
"$prefix/bin/tarvex-headless" "$steps" > "$tmp/out3" || fail "the start without XDG_DATA_HOME failed"
[ -f "$HOME/.local/share/tarvex/Save/config.sav" ] || fail "no settings file under ~/.local/share/tarvex"

# --save DIR puts the player's files there.
"$prefix/bin/tarvex-headless" --save "$tmp/mine" "$steps" > "$tmp/out4" || fail "--save failed"
[ -f "$tmp/mine/Save/config.sav" ] || fail "--save did not take the settings"

# A folder that holds the archives beside the program is played in place.
portable=$tmp/portable
mkdir -p "$portable"
cp "$prefix/bin/tarvex-headless" "$portable/"
for a in Graph Graph2 Sound Text; do ln -s "$prefix/share/tarvex/$a.nsr" "$portable/$a.nsr"; done
export XDG_DATA_HOME=$tmp/xdg2
"$portable/tarvex-headless" "$steps" > "$tmp/out5" || fail "the portable folder did not run"
[ -f "$portable/Save/config.sav" ] || fail "the portable folder did not keep its own Save/"
[ ! -e "$tmp/xdg2/tarvex" ] || fail "the portable folder wrote into XDG_DATA_HOME"

# The game's own command line.
"$prefix/bin/tarvex" --version | grep -q '^tarvex ' || fail "--version"
"$prefix/bin/tarvex" --help | grep -q -- '--save DIR' || fail "--help"
set +e
"$prefix/bin/tarvex" --sav "$tmp" 2> "$tmp/err"; code=$?
set -e
[ $code = 2 ] || fail "a misspelt option ended with $code, not 2"
[ "$(wc -l < "$tmp/err")" = 1 ] || fail "a misspelt option printed more than one line"
echo "install test passed"
