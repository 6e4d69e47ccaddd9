# The button page with its action menu open, and its four dialogs, in English
# and German: buttons.png, shortcut.png, fireclick.png, selectmacro.png,
# selectgun.png (and *_de.png). Sourced by scripts/screenshot. These run on a
# copy of the program of their own (own program folder with a small macro and
# gun library, own TMPDIR so it is a separate single copy, no control FIFO);
# the main window is unmapped meanwhile (nothing raises windows without a
# window manager) and mapped again afterwards.

buttons_home() {  # $1 = folder; a program folder with libraries and a few assignments
  local home=$1 ctl="$source_home/mousectl"
  mkdir -p "$home/Data"
  for entry in res Language logo.png Torvane.so; do ln -s "$source_home/$entry" "$home/$entry"; done
  cp "$source_home/Data.ini" "$home/"
  cp "$source_home/Data/Default.pbin" "$home/Data/"
  # Macro records (856 bytes): two folders, three macros with a few key presses.
  python3 - "$home/Data/macro.bin" <<'PY'
import struct, sys
def name(text):
    raw = text.encode("utf-16-le")
    return raw + b"\0" * (100 - len(raw))
def record(folder, macro="", keys=()):
    actions = b"".join(struct.pack("<BBBBHHii", 0, k, kind, 0, 40, 0, 0, 0)
                       for k in keys for kind in (1, 2))
    count = len(actions) // 16
    head = name(folder) + name(macro) + struct.pack("<HxxHxxii", 1, count, 0, 0 if macro else 1)
    return head + actions + b"\0" * (640 - len(actions))
with open(sys.argv[1], "wb") as f:
    f.write(record("Shooter") + record("Shooter", "Reload", (21,)) +
            record("Shooter", "Grenade", (10, 9)) + record("Office") +
            record("Office", "Signature", (22, 4, 23)))
PY
  MOUSECFG_HOME="$home" "$ctl" add-folder gun Rifles >/dev/null
  MOUSECFG_HOME="$home" "$ctl" add gun Rifles AR-15 >/dev/null
  MOUSECFG_HOME="$home" "$ctl" add gun Rifles Marksman >/dev/null
  MOUSECFG_HOME="$home" "$ctl" set button 9 shortcut ctrl+shift+k >/dev/null
  MOUSECFG_HOME="$home" "$ctl" set button 10 select_macro Shooter Reload >/dev/null
  MOUSECFG_HOME="$home" "$ctl" set button 11 select_gun Rifles AR-15 --color 00a0ff >/dev/null
  MOUSECFG_HOME="$home" "$ctl" set button 12 fire_click 3 20 >/dev/null
}

# Grabs the screen area of window $1 grown by $2 pixels below (for an open menu).
buttons_grab() {  # $1 window, $2 extra height, $3 file
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  import -window root -crop "${WIDTH}x$((HEIGHT + $2))+${X}+${Y}" +repage "$3"
}

# Clicks slot control n (office layer) of the window; buttonpage.ui puts the
# page's container at (240, 112) and slot n's control in its left or right
# column, 40 pixels apart.
buttons_click_slot() {  # $1 window, $2 n (1-16)
  local n=$2 x y
  if (( n <= 8 )); then x=$((240 + 42 + 74)); else x=$((240 + 350 + 74)); fi
  y=$((112 + 62 + ((n - 1) % 8) * 40 + 16))
  xdotool mousemove --window "$1" "$x" "$y" click 1
  sleep 0.5
}

# Opens the dialog of the menu reached by the keys $3.. from slot $2 and grabs it as $1.
buttons_dialog() {  # $1 window, $2 slot, $3 window name, $4 file, then the menu keys
  local win=$1 slot=$2 name=$3 file=$4 dialog
  shift 4
  buttons_click_slot "$win" "$slot"
  for key in "$@"; do xdotool key "$key"; sleep 0.15; done
  dialog=$(window_of "^$name\$")
  sleep 0.6
  import -window "$dialog" "$file"
  xdotool key Escape
  sleep 0.4
}

xdotool windowunmap --sync "$main"
for buttons_lang in en de; do
  buttons_dir="$scratch/buttons-$buttons_lang"
  buttons_home "$buttons_dir/home"
  suffix=""; [[ $buttons_lang == de ]] && suffix="_de"
  env MOUSECFG_HOME="$buttons_dir/home" TMPDIR="$buttons_dir" VMOUSE_CONTROL= \
      MOUSECFG_LANG="$([[ $buttons_lang == de ]] && echo de)" "$source_home/mousecfg" &
  buttons_pid=$!
  pids+=("$buttons_pid")
  buttons_win=$(xdotool search --sync --onlyvisible --pid "$buttons_pid" --name "Gaming Mouse Settings|Maus" | head -n 1)
  xdotool windowmove "$buttons_win" 40 20
  sleep 1
  buttons_click_slot "$buttons_win" 6
  xdotool key Down Down Right   # the DPI group open beside the menu
  sleep 0.5
  buttons_grab "$buttons_win" 210 "$out/buttons$suffix.png"
  xdotool key Escape Escape
  sleep 0.3
  buttons_dialog "$buttons_win" 9 ShortcutWnd "$out/shortcut$suffix.png" Down Down Down Down Right Return
  buttons_dialog "$buttons_win" 12 FireClickWnd "$out/fireclick$suffix.png" Down Right Down Down Down Down Down Down Down Return
  buttons_dialog "$buttons_win" 10 SelectMacroWnd "$out/selectmacro$suffix.png" Up Up Up Right Return
  buttons_dialog "$buttons_win" 11 SelectGunWnd "$out/selectgun$suffix.png" Up Up Up Right Down Return
  kill "$buttons_pid" 2>/dev/null || true
  wait "$buttons_pid" 2>/dev/null || true
done
xdotool windowmap --sync "$main"
sleep 0.5
echo "wrote the button page and its dialogs in $out"
