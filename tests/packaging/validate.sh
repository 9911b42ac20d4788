#!/usr/bin/env bash
# The launcher entry, the software-centre entry, the manual page and the Debian package: clean by
# the freedesktop and AppStream validators and by lintian at its default level (any finding,
# however small, fails: scripts/bootstrap installs all three), the newest release in the
# software-centre entry is the program's version, and the manual page describes every option that
# `truckyard --help` lists, each once.
#   validate.sh TRUCKYARD SOURCE_DIR BUILD_DIR
set -u
bin=$1 src=$2 build=$3
desktop=$src/packaging/com.truckyard.game.desktop
metainfo=$build/packaging/com.truckyard.game.metainfo.xml
man=$build/packaging/truckyard.6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "packaging: $*"; failed=1; }
need() { command -v "$1" >/dev/null || { echo "packaging: $1 is not installed (scripts/bootstrap installs it)"; exit 1; }; }
need desktop-file-validate
need appstreamcli
need lintian

out=$(desktop-file-validate "$desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$out" ] || fail "desktop-file-validate on $desktop: $out"
# Its exit status passes hints and notes; a finding is any line but the final verdict.
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)
rc=$?
findings=$(grep -v -e '^✔ Validation was successful' -e '^$' <<<"$out")
[ $rc -eq 0 ] && [ -z "$findings" ] || fail "appstreamcli validate --no-net on $metainfo: $out"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.txt" 2>&1 ||
  { cat "$tmp/cpack.txt"; fail "cpack failed"; }
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -1)
if [ -n "$deb" ]; then
  # Errors and warnings are what lintian shows by default; its note on running as root is none.
  lintian "$deb" >"$tmp/lintian.txt" 2>&1
  if grep -q '^[EW]: ' "$tmp/lintian.txt"; then
    fail "lintian on $(basename "$deb"):"
    cat "$tmp/lintian.txt"
  else
    echo "packaging: lintian finds nothing in $(basename "$deb")"
  fi
else
  fail "cpack made no .deb"
fi
grep -qx 'Categories=Game;SportsGame;' "$desktop" || fail "the launcher entry is not in Game;SportsGame;"

version=$("$bin" --version | awk '{print $2}')
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"//')
[ "$newest" = "$version" ] || fail "newest release in the software-centre entry is '$newest', the program is $version"
grep -q "Truckyard $version" "$man" || fail "the manual page does not carry version $version"

# Every long option of --help must have an entry (.B/.BI/.BR line) in the manual page, and only
# one (the tag line after .TP).
options=$("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "--help lists no option"
for o in $options; do
  escaped=$(printf '%s' "$o" | sed 's/-/\\\\-/g')
  entries=$(awk 'prev == ".TP" { print } { prev = $0 }' "$man" | grep -Ec "^\.(B|BI|BR) (.* )?$escaped( |\"|$)")
  grep -Eq "^\.(B|BI|BR) .*$escaped( |\"|$)" "$man" || fail "the manual page has no entry for $o"
  [ "$entries" -le 1 ] || fail "the manual page has $entries entries for $o"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi
[ $failed -eq 0 ] && echo "packaging: ok"
exit $failed
