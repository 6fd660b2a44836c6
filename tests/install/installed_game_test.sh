#!/usr/bin/env bash
# The installed game stands on its own: `cmake --install` into a temporary
# DESTDIR, then the installed `spanwright --screenshot` and
# `spanwright-sim --check` run with the source and build trees hidden behind
# empty folders (a private mount namespace), so an asset that only the build
# tree has makes this fail. The desktop file, the AppStream metadata, the icons
# and the manual pages are checked too.
#   installed_game_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
games=$root/usr/games share=$root/usr/share

for f in "$games/spanwright" "$games/spanwright-sim" "$share/spanwright/ss.plist" "$share/spanwright/aero.ttf" \
         "$share/spanwright/java/spanwright.jar" "$share/spanwright/texts/strings_en.properties" \
         "$share/spanwright/bgs/bg1.jpg" "$share/spanwright/references/level1.txt" \
         "$share/man/man6/spanwright.6" "$share/man/man6/spanwright-sim.6"; do
  [ -s "$f" ] || fail "not installed: ${f#$root}"
done
for size in 16 32 48 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/spanwright.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "$size $size" ] ||
    fail "the ${size}x${size} icon has another size"
done
desktop-file-validate "$share/applications/org.spanwright.Spanwright.desktop" || fail "desktop file"
appstreamcli validate --no-net "$share/metainfo/org.spanwright.Spanwright.metainfo.xml" >"$tmp/appstream.log" ||
  { cat "$tmp/appstream.log"; fail "AppStream metadata"; }
man -l "$share/man/man6/spanwright.6" >/dev/null 2>&1 || fail "spanwright.6 does not format"

[ "$("$games/spanwright" --version)" = "spanwright $version" ] || fail "spanwright --version"
[ "$("$games/spanwright-sim" --version)" = "spanwright-sim $version" ] || fail "spanwright-sim --version"

# What the build tree's check says, to compare with the installed one.
"$build/tools/sim/spanwright-sim" --check >"$tmp/check-build.txt" 2>&1 || true

# Only the installed copy may answer: no variable points anywhere else.
unset SPANWRIGHT_ASSETS SPANWRIGHT_JAVA_CLASSPATH SPANWRIGHT_SOLUTION_URL SPANWRIGHT_NO_JAVA
export SPANWRIGHT_DATA_DIR=$tmp/data
cat >"$tmp/inside.sh" <<INSIDE
set -euo pipefail
mount -t tmpfs hidden "$source"
case "$build/" in "$source"/*) ;; *) mount -t tmpfs hidden "$build" ;; esac
[ -z "\$(ls -A "$source")" ] || { echo "the source tree is still in reach" >&2; exit 1; }
cd "$tmp"
"$games/spanwright" --screenshot "$tmp/menu.png" 2>"$tmp/menu.err"
"$games/spanwright" --screenshot "$tmp/game.png" --scene game --level 3 --seconds 2 2>"$tmp/game.err"
"$games/spanwright-sim" --check >"$tmp/check-installed.txt" 2>&1 || true
INSIDE
if [ "$(id -u)" -eq 0 ]; then ns=(unshare --mount); else ns=(unshare --mount --map-root-user); fi
if ! "${ns[@]}" true 2>/dev/null; then
  echo "SKIP: no private mount namespace here (${ns[*]} refused), so the build tree cannot be hidden"
  exit 77
fi
"${ns[@]}" bash "$tmp/inside.sh" || fail "the installed game did not run with the build tree hidden"

for shot in menu game; do
  [ "$(head -c 8 "$tmp/$shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot.png is not a PNG"
  # Whatever the game could not find, it says on standard error.
  if [ -s "$tmp/$shot.err" ]; then cat "$tmp/$shot.err" >&2; fail "the installed game complained ($shot)"; fi
done
sed "s|$source/data/solutions|REFERENCES|g" "$tmp/check-build.txt" >"$tmp/a"
sed "s|/usr/share/spanwright/references|REFERENCES|g; s|$root||g" "$tmp/check-installed.txt" >"$tmp/b"
diff "$tmp/a" "$tmp/b" >&2 || fail "the installed level check differs from the build tree's"
grep -q '^level  1 .* won ' "$tmp/b" || fail "the installed check did not play level 1"
echo "installed game runs on its own: $(grep -c '^level' "$tmp/b") levels checked"
