#!/usr/bin/env bash
# The launcher entry, the software-centre entry and the manual page: valid by the freedesktop and
# AppStream validators (each where installed; scripts/bootstrap installs both), the newest
# release in the software-centre entry is the program's version, and the manual page describes
# every option that `truckyard --help` lists.
#   validate.sh TRUCKYARD SOURCE_DIR BUILD_DIR
set -u
bin=$1 src=$2 build=$3
desktop=$src/packaging/com.truckyard.game.desktop
metainfo=$build/packaging/com.truckyard.game.metainfo.xml
man=$build/packaging/truckyard.6
failed=0
fail() { echo "packaging: $*"; failed=1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
else
  echo "packaging: desktop-file-validate not installed; launcher entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
else
  echo "packaging: appstreamcli not installed; software-centre entry not validated"
fi
grep -qx 'Categories=Game;SportsGame;' "$desktop" || fail "the launcher entry is not in Game;SportsGame;"

version=$("$bin" --version | awk '{print $2}')
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | sed 's/.*version="//; s/"//')
[ "$newest" = "$version" ] || fail "newest release in the software-centre entry is '$newest', the program is $version"
grep -q "Truckyard $version" "$man" || fail "the manual page does not carry version $version"

# Every long option of --help must have an entry (.B/.BI/.BR line) in the manual page.
options=$("$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "--help lists no option"
for o in $options; do
  escaped=$(printf '%s' "$o" | sed 's/-/\\\\-/g')
  grep -Eq "^\.(B|BI|BR) .*$escaped( |\"|$)" "$man" || fail "the manual page has no entry for $o"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
fi
[ $failed -eq 0 ] && echo "packaging: ok"
exit $failed
