# The gun page with a pattern of twelve bullets drawn (guns.png) and the gun
# name dialog (gunname.png). Sourced by scripts/screenshot with $main, $out
# and window_of at hand; made with the keyboard and the pointer as a user
# would, and the button page is shown again at the end.

guns_click() {  # window coordinates
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.3
}
guns_name() {  # answers the name dialog
  local dialog
  dialog=$(window_of "^EditGunName$")
  sleep 0.3
  [[ -n "${2:-}" ]] && import -window "$dialog" "$out/$2"
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.4
}

guns_click 110 465                 # "gun_btn"
guns_click 276 192                 # "btn_add_gun_floder"
guns_name "Rifles" gunname.png
guns_click 276 527                 # "btn_add_gun"
guns_name "AK47"
# Without a window manager the window is not active after a dialog, and
# fields would get keys without ever gaining or losing the focus.
xdotool windowfocus --sync "$main"
xdotool key Tab Tab Tab            # from "btn_add_gun" to "edit_gun_name"
xdotool key Tab                    # "zidan_combo"
xdotool type --delay 30 "12"
sleep 0.3
# x, y and delay of twelve bullets: a pull downwards that sways left, then right.
for bullet in "0 6 90" "1 7 90" "-1 8 90" "-2 8 90" "-3 7 90" "-2 6 90" \
              "2 5 90" "4 4 90" "5 4 90" "3 3 90" "-1 3 90" "-4 2 90"; do
  for value in $bullet; do
    xdotool key Tab
    xdotool type --delay 15 -- "$value"
  done
done
guns_click 330 256                 # the gun's row: the last field is left and stored
# The pointer on bullet 6's point marks its row and tells its delay.
xdotool mousemove --window "$main" 685 397
sleep 1.2
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "800x572+$X+$Y" +repage "$out/guns.png"
xdotool mousemove --window "$main" 400 20
guns_click 110 233                 # "key_btn": the button page again
