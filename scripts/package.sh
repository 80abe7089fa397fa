#!/usr/bin/env bash
# Builds the Debian package of ridadu8r8 with CPack, in a build folder (default
# build/, built first), and prints its path. Install it with
#   sudo apt install ./build/ridadu8r8_<version>_<arch>.deb
# With --check it also validates the desktop entry and the AppStream metainfo
# and checks that the package holds and depends on what it should.
# Usage: scripts/package.sh [--check] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=false
build="$root/build"
for arg in "$@"; do
  case "$arg" in
    --check) check=true ;;
    -*) echo "usage: scripts/package.sh [--check] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done

"$root/scripts/build.sh" "$build"
rm -f "$build"/ridadu8r8_*.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  echo "package: cpack failed; the end of $build/cpack.log:" >&2
  tail -n 40 "$build/cpack.log" >&2
  exit 1
fi
debs=("$build"/ridadu8r8_*.deb)
deb=${debs[0]}
echo "package: $deb"
$check || exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
app_id=io.github.ridadu8r8.ridadu8r8
desktop=/usr/share/applications/$app_id.desktop
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
system_unit=/usr/lib/systemd/system/ridadu-server@.service
user_unit=/usr/lib/systemd/user/ridadu-server.service

passed=0
failed=0
ok() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "package: FAILED: $what"
    sed 's/^/  /' "$work/out"
  fi
}
holds() {
  local f
  for f in "$@"; do
    grep -qxF "$f" <<<"$files" || { echo "missing from the package: $f"; return 1; }
  done
}
depends_on() {
  local p
  for p in "$@"; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || { echo "Depends lacks $p: $depends"; return 1; }
  done
}
desktop_key() { sed -n "s/^$1=//p" "$work/root$desktop"; }
entry_matches_package() {
  holds "/usr/bin/$(desktop_key Exec | cut -d' ' -f1)" \
    "/usr/share/icons/hicolor/scalable/apps/$(desktop_key Icon).svg"
}
metainfo_matches() {
  grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$work/root$metainfo" ||
    { echo "the metainfo does not launch $app_id.desktop"; return 1; }
  grep -qF "<release version=\"$version\"" "$work/root$metainfo" ||
    { echo "the metainfo has no release entry for version $version"; return 1; }
}
man_pages_render() {
  local page
  for page in ridadu8r8 ridadu-sim ridadu-ctl ridadu-server; do
    zcat "$work/root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1 | tee "$work/groff"
    [ ! -s "$work/groff" ] || return 1
  done
}

ok "the package holds the program, the simulator, the command-line client, the server and its units, the desktop entry, the icon, the metainfo, the manual pages, the completion and the copyright" \
  holds /usr/bin/ridadu8r8 /usr/bin/ridadu-sim /usr/bin/ridadu-ctl /usr/bin/ridadu-server \
  "$system_unit" "$user_unit" "$desktop" \
  /usr/share/icons/hicolor/scalable/apps/ridadu8r8.svg "$metainfo" \
  /usr/share/man/man1/ridadu8r8.1.gz /usr/share/man/man1/ridadu-sim.1.gz \
  /usr/share/man/man1/ridadu-ctl.1.gz /usr/share/man/man1/ridadu-server.1.gz \
  /usr/share/bash-completion/completions/ridadu-ctl /usr/share/doc/ridadu8r8/copyright
ok "the package depends on the Qt 6 runtime" \
  depends_on libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 qt6-qpa-plugins
ok "the package depends on the MQTT client library, the runtime only" \
  depends_on libmosquitto1
ok "the package depends on the udev library that hears adapters come and go, the runtime only" \
  depends_on libudev1
no_dev_package() {
  ! grep -qE "(^|, )[a-z0-9.+-]+-dev( |,|$)" <<<"$depends" ||
    { echo "Depends names a development package: $depends"; return 1; }
}
ok "the package depends on no development package" no_dev_package
recommends_font() {
  dpkg-deb -f "$deb" Recommends | grep -q fonts-wqy-microhei ||
    { echo "Recommends lacks the font for the full-width exclamation mark"; return 1; }
}
ok "the package recommends a font that draws the full-width exclamation mark" recommends_font
ok "desktop-file-validate" desktop-file-validate "$work/root$desktop"
ok "the desktop entry starts a program and shows an icon that the package holds" entry_matches_package
ok "appstreamcli validate" appstreamcli validate --no-net "$work/root$metainfo"
ok "the metainfo names the desktop entry and this release" metainfo_matches
ok "the manual pages render without warnings" man_pages_render
# systemd-analyze verify wants the program where the unit says; the units are
# checked as an instance (COM1) running the packaged program.
units_verify() {
  local bin="$work/root/usr/bin/ridadu-server"
  sed "s|/usr/bin/ridadu-server|$bin|" "$work/root$system_unit" >"$work/ridadu-server@COM1.service"
  sed "s|/usr/bin/ridadu-server|$bin|" "$work/root$user_unit" >"$work/ridadu-server.service"
  systemd-analyze verify --man=no "$work/ridadu-server@COM1.service" &&
    XDG_RUNTIME_DIR="$work" systemd-analyze --user verify --man=no "$work/ridadu-server.service"
}
ok "systemd-analyze verify: the server's system and user units" units_verify
units_hardened() {
  # The threshold counts in tenths: 20 is an exposure of 2.0.
  systemd-analyze security --offline=yes --threshold=20 "$work/ridadu-server@COM1.service"
}
ok "systemd-analyze security: the system unit's exposure is 2.0 or lower" units_hardened
copyright_is_machine_readable() {
  local c="$work/root/usr/share/doc/ridadu8r8/copyright"
  head -n 1 "$c" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
    grep -qxF "License: GPL-3.0-or-later" "$c" ||
    { echo "the copyright file is not machine-readable or does not name GPL-3.0-or-later"; return 1; }
}
ok "the copyright file is machine-readable and names the licence" copyright_is_machine_readable
license_in_metainfo() {
  grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$work/root$metainfo"
}
ok "the metainfo names the project licence" license_in_metainfo
real_maintainer() {
  ! dpkg-deb -f "$deb" Maintainer | grep -q "\.invalid" ||
    { echo "the maintainer address is a placeholder"; return 1; }
}
ok "the maintainer address is not a placeholder" real_maintainer
completion_loads() {
  bash -c ". /usr/share/bash-completion/bash_completion 2>/dev/null; . '$work/root/usr/share/bash-completion/completions/ridadu-ctl' && complete -p ridadu-ctl"
}
ok "the bash completion loads" completion_loads
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
