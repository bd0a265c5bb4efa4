#!/bin/sh
# Checks a built tidewolf .deb without installing it: its files are where a Debian system and
# its desktop look for them, its entry and AppStream metadata are valid, its manual page reads
# cleanly, it depends on the libraries the program links, and the program in it starts.
# Usage: tools/check-package.sh tidewolf_VERSION_ARCH.deb
set -eu
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
failed=0
fail() { echo "check-package: $*" >&2; failed=1; }

for f in usr/bin/tidewolf usr/share/tidewolf/sub-all.v#q usr/share/applications/tidewolf.desktop \
         usr/share/metainfo/org.tidewolf.tidewolf.metainfo.xml usr/share/man/man6/tidewolf.6.gz \
         usr/share/icons/hicolor/64x64/apps/tidewolf.png \
         usr/share/icons/hicolor/256x256/apps/tidewolf.png \
         usr/share/tidewolf/screenshots/title.png; do
  [ -f "$root/$f" ] || fail "no /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the games section"
desktop-file-validate "$root/usr/share/applications/tidewolf.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tidewolf.tidewolf.metainfo.xml" \
  >/dev/null || fail "AppStream metadata"
warnings=$(zcat "$root/usr/share/man/man6/tidewolf.6.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || fail "manual page: $warnings"
zcat "$root/usr/share/man/man6/tidewolf.6.gz" | grep -q -- 'F10' || fail "manual page lacks the keys"
version=$("$root/usr/bin/tidewolf" --version) || fail "the program does not start"
[ "$version" = "tidewolf $(dpkg-deb -f "$deb" Version)" ] || fail "version $version"
[ "$failed" -eq 0 ] && echo "check-package: $deb is fine"
exit "$failed"
