# The message after an Apply the mouse did not take, in English and German
# (apply_refused.png, apply_refused_de.png). Sourced by scripts/screenshot
# with $main, $out, $scratch, $source_home, $VMOUSE_CONTROL and window_of at
# hand; leaves the main window and the mouse as it found them. The German
# message comes from a second copy of the program on a home of its own whose
# mouse refuses its packets from the start (VMOUSE_FAULTS).

reliab_apply() {  # window, letter: presses "btn_apply" by its Alt+letter, waits for the message
  xdotool windowfocus --sync "$1"
  xdotool key "alt+$2"
  reliab_box=$(window_of "^MsgWnd$")
  sleep 0.5
}

echo "fail write 1000" > "$VMOUSE_CONTROL"
reliab_apply "$main" a          # "&Apply"
import -window "$reliab_box" "$out/apply_refused.png"
xdotool key Escape
sleep 0.3
echo "fail write 0" > "$VMOUSE_CONTROL"

reliab_de="$scratch/reliab-de"
mkdir -p "$reliab_de/home/Data" "$reliab_de/tmp"
for entry in res Language logo.png Torvane.so; do ln -s "$source_home/$entry" "$reliab_de/home/$entry"; done
cp "$source_home/Data.ini" "$reliab_de/home/"
cp "$source_home/Data/Default.pbin" "$reliab_de/home/Data/"
env -u VMOUSE_CONTROL MOUSECFG_HOME="$reliab_de/home" TMPDIR="$reliab_de/tmp" \
    XDG_CONFIG_HOME="$reliab_de/config" MOUSECFG_LANG=de VMOUSE_FAULTS="fail write 1000" \
    "$source_home/mousecfg" & reliab_pid=$!
pids+=("$reliab_pid")
reliab_main=$(window_of "^Gaming-Maus-Einstellungen$")
sleep 1
reliab_apply "$reliab_main" n   # "Über&nehmen"
import -window "$reliab_box" "$out/apply_refused_de.png"
xdotool key Escape
sleep 0.3
kill "$reliab_pid" 2>/dev/null || true
wait "$reliab_pid" 2>/dev/null || true
