#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from this build tree into a scratch
# folder, its dependencies name the shared libraries' packages, `dpkg -x` unpacks it into a
# scratch root, and from there the installed program prints its version, plays level 1 with the
# autopilot headless on the installed assets, and starts from the launcher entry's Exec line
# under Xvfb for 3 s without an error in its log.
#   deb_install.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "deb: $*"; failed=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.txt" 2>&1 ||
  { cat "$tmp/cpack.txt"; echo "deb: cpack failed"; exit 1; }
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$tmp/cpack.txt"; echo "deb: cpack made no .deb"; exit 1; }
echo "deb: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
depends=$(dpkg-deb -f "$deb" Depends)
echo "deb: Depends: $depends"
for p in libsdl2-2 libsdl2-mixer libsdl2-image libbullet fonts-dejavu-core; do
  grep -q "$p" <<<"$depends" || fail "Depends lacks $p"
done

root=$tmp/root
dpkg -x "$deb" "$root" || { echo "deb: dpkg -x failed"; exit 1; }
for f in usr/games/truckyard usr/share/games/truckyard/settings.json usr/share/games/truckyard/levels \
         usr/share/doc/truckyard/copyright usr/share/doc/truckyard/changelog.gz \
         usr/share/applications/com.truckyard.game.desktop usr/share/metainfo/com.truckyard.game.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.truckyard.game.svg usr/share/man/man6/truckyard.6.gz \
         usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/com.truckyard.game.png; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done
for size in 16 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/com.truckyard.game.png
  [ -f "$png" ] && [ "$(od -An -j16 -N8 -tu1 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] ||
    fail "the ${size}px icon is not ${size}x${size}"
done

# The installed program on its own: no hint of the source tree in the environment.
bin=$root/usr/games/truckyard
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/config
unset TY_ASSETS
mkdir -p "$HOME"
version=$("$bin" --version) || fail "the installed truckyard --version failed"
[ "$version" = "truckyard $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "the installed program says '$version'"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --data-dir "$tmp/autoplay" \
  --scenario "$src/tests/e2e/content/autopilot_first_level.scn" >"$tmp/autoplay.txt" 2>&1 ||
  { cat "$tmp/autoplay.txt"; fail "the installed program did not win level 1 with the autopilot"; }
grep "autopilot: won" "$tmp/autoplay.txt"

# The launcher entry's command, under a virtual display for 3 s (SDL turns the TERM from timeout
# into a quit, so the program ends as if its window were closed).
if command -v xvfb-run >/dev/null; then
  exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/com.truckyard.game.desktop" | sed 's/ %[a-zA-Z]//g')
  (
    export PATH=$root/usr/games:$PATH LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    unset SDL_VIDEODRIVER
    # shellcheck disable=SC2086
    # From display 140 up: the windowed smoke test looks from 99 at the same time.
    xvfb-run -a -n 140 -s "-screen 0 1280x720x24" timeout 3 $exec_line >"$tmp/launcher.txt" 2>&1
  )
  log=$XDG_DATA_HOME/truckyard/truckyard.log
  if [ ! -s "$log" ]; then
    cat "$tmp/launcher.txt"
    fail "the launcher command wrote no log"
  else
    grep -E '^\[ *[0-9]+\.[0-9]{3}\] window: ' "$log" || { cat "$log"; fail "the launcher command opened no window"; }
    grep -Eq '^\[ *[0-9]+\.[0-9]{3}\] error: ' "$log" && { cat "$log"; fail "the launcher command logged an error"; }
    [ -s "$XDG_CONFIG_HOME/truckyard/window.json" ] || fail "the window state was not saved on quit"
  fi
else
  echo "deb: xvfb-run not installed; the launcher entry was not started"
fi

# The installed assets are the ones read: damaged, the installed program refuses to start.
echo '{' >"$root/usr/share/games/truckyard/settings.json"
"$bin" --headless --frames 1 >"$tmp/damaged.txt" 2>&1
rc=$?
[ $rc -eq 2 ] && grep -q "$root/usr/share/games/truckyard/settings.json" "$tmp/damaged.txt" ||
  { cat "$tmp/damaged.txt"; fail "a damaged installed settings.json was not the one read (exit $rc)"; }

[ $failed -eq 0 ] && echo "deb: ok"
exit $failed
