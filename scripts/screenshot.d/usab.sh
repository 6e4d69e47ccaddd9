# Both themes of the main window (main.png is the dark one, main_light.png),
# the settings dialog in English and German (settings.png, settings_de.png)
# and a German file dialog (filedialog_de.png). Sourced by scripts/screenshot
# with $main, $out, $scratch, $source_home and window_of at hand; leaves the
# main window as it found it. The German windows come from a second copy of
# the program on a home, lock and settings folder of its own.

usab_click() {  # window x y
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.8
}

usab_click "$main" 660 24            # "skin_btn": the light theme
sleep 2                              # every window takes the new colours
import -window "$main" "$out/main_light.png"
usab_click "$main" 660 24            # and the dark one again
sleep 2
usab_click "$main" 696 24            # "setting_btn"
usab_settings=$(window_of "^SettingWnd$")
sleep 0.5
import -window "$usab_settings" "$out/settings.png"
xdotool key Escape
sleep 0.5

usab_de="$scratch/german"
mkdir -p "$usab_de/home/Data" "$usab_de/tmp"
for entry in res Language logo.png Torvane.so; do ln -s "$source_home/$entry" "$usab_de/home/$entry"; done
cp "$source_home/Data.ini" "$usab_de/home/"
cp "$source_home/Data/Default.pbin" "$usab_de/home/Data/"
# As a German desktop runs it: its file dialog gives dates and sizes the
# German way, and opens in the documents folder of a made-up user with two
# exported profiles, not in the home of whoever runs this (at a fixed path
# and time, so the picture does not change from run to run).
usab_users=/tmp/mousecfg-screenshot
usab_user=$usab_users/spieler
rm -rf "$usab_users"
mkdir -p "$usab_user/Dokumente" "$usab_de/config"
cp "$source_home/Data/Default.pbin" "$usab_user/Dokumente/Alltag.pbin"
cp "$source_home/Data/Default.pbin" "$usab_user/Dokumente/Turnier.pbin"
touch -d "2026-11-28 20:15" "$usab_user/Dokumente/"*.pbin
# shellcheck disable=SC2016 # the file says $HOME itself, as the desktop writes it
echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$usab_de/config/user-dirs.dirs"
env -u VMOUSE_CONTROL LANG=de_DE.UTF-8 HOME="$usab_user" MOUSECFG_HOME="$usab_de/home" TMPDIR="$usab_de/tmp" \
    XDG_CONFIG_HOME="$usab_de/config" MOUSECFG_LANG=de "$source_home/mousecfg" & usab_pid=$!
pids+=("$usab_pid")
usab_main=$(window_of "^Gaming-Maus-Einstellungen$")
sleep 1
usab_click "$usab_main" 696 24       # "setting_btn"
usab_settings=$(window_of "^SettingWnd$")
sleep 0.5
import -window "$usab_settings" "$out/settings_de.png"
xdotool key Escape
sleep 0.5
usab_click "$usab_main" 179 188      # "btn_menu_profile"
xdotool key Down Down Return          # "export_profile"
usab_dialog=$(window_of "Speichern|Save")
sleep 1
import -window "$usab_dialog" "$out/filedialog_de.png"
xdotool key Escape
sleep 0.3
kill "$usab_pid" 2>/dev/null || true
wait "$usab_pid" 2>/dev/null || true
rm -rf "$usab_users"
