#!/usr/bin/env bash
# The .deb as a user gets it: built by CPack from this build, unpacked into a
# scratch root (dpkg -x), and run from there. Checks the layout, the package's
# dependencies and scripts, the menu entry, the installed mousectl and
# mousecfg, and that the user's stores live in their data folder and survive a
# reinstall.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    exit 1
}
deb=$(ls "$scratch"/out/mousecfg_*.deb)
root=$scratch/root
home=$scratch/home
mkdir -p "$home"

depends=$(dpkg-deb -f "$deb" Depends)
check "depends on Qt (and its SVG and X11 plug-ins), hidapi, udev, GLib and Xlib: $depends" \
    bash -c "grep -q libqt6widgets6 <<<'$depends' && grep -q libhidapi-hidraw0 <<<'$depends' &&
             grep -q libudev1 <<<'$depends' && grep -q 'libglib2.0-0' <<<'$depends' &&
             grep -q libx11-6 <<<'$depends' && grep -q libqt6svg6 <<<'$depends'"
dpkg-deb -e "$deb" "$scratch/control"
check "postinst reloads the udev rules" grep -q 'udevadm control --reload-rules' "$scratch/control/postinst"

dpkg -x "$deb" "$root"
for file in usr/lib/mousecfg/mousecfg usr/lib/mousecfg/mousectl usr/lib/mousecfg/Torvane.so \
    usr/lib/mousecfg/Hook.so usr/lib/mousecfg/Data.ini usr/lib/mousecfg/Data/Default.pbin \
    usr/lib/mousecfg/res/main.ui usr/lib/mousecfg/Language/lan.xml usr/lib/mousecfg/logo.png \
    usr/lib/udev/rules.d/70-mousecfg.rules usr/share/applications/mousecfg.desktop \
    usr/share/icons/hicolor/256x256/apps/mousecfg.png usr/share/metainfo/mousecfg.metainfo.xml; do
    check "installs /$file" test -s "$root/$file"
done
check "no autostart entry of its own" bash -c "! find '$root' -path '*autostart*' | grep -q ."
check "no stores in the program folder" bash -c "! ls '$root/usr/lib/mousecfg/Data' | grep -qv Default.pbin"
check "bin/mousectl is a link into the program folder" test "$(readlink "$root/usr/bin/mousectl")" = ../lib/mousecfg/mousectl

# The installed programs, as a user with a fresh home runs them.
run() { env -u MOUSECFG_HOME -u XDG_DATA_HOME HOME="$home" MOUSECFG_POINTER=none "$@"; }
status=$(run "$root/usr/bin/mousectl" status 2>&1 || true)
check "installed mousectl status runs on the installed plug-in: $status" \
    bash -c "grep -qv 'plug-in unavailable' <<<'$status' && grep -q '3a7c:51e2' <<<'$status'"
data=$home/.local/share/mousecfg/Data
run "$root/usr/bin/mousectl" set pointer --speed 9 >/dev/null
check "the stores are made in the user's data folder" test -s "$data/profile.bin"
before=$(md5sum "$data/profile.bin")

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/mousecfg.desktop")
check "the menu entry starts mousecfg" test "$exec_line" = mousecfg
trace=$(run env QT_QPA_PLATFORM=offscreen MOUSECFG_DEBUG=1 TMPDIR="$scratch" \
    timeout 20 "$root/usr/bin/$exec_line" --tray 2>&1 >/dev/null & pid=$!
    sleep 5; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true) || true
check "the menu entry's program starts from the installed folder" grep -q 'initwindow success' <<<"$trace"

dpkg -x "$deb" "$root" # the reinstall
check "a reinstall keeps the user's stores" test "$(md5sum "$data/profile.bin")" = "$before"
check "a reinstall leaves the program folder without stores" \
    bash -c "! ls '$root/usr/lib/mousecfg/Data' | grep -qv Default.pbin"

echo "$((failures == 0 ? 1 : 0)) passed, $((failures > 0 ? 1 : 0)) failed"
exit $((failures > 0))
