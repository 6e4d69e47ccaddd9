# The macro page with a recorded macro and its timeline (macros.png), and
# the macro name dialog (macroname.png).
# Sourced by scripts/screenshot with $main, $out and window_of at hand. The
# macro is made as a user makes one: a folder and a macro through the name
# dialog, then a recording of real input through Hook.so. Positions are the
# controls' places in main.ui and macropage.ui (the page sits at 240,112).

macro_click() {  # window coordinates
  xdotool mousemove --window "$main" "$1" "$2" sleep 0.3 click 1
  sleep 0.4
}
macro_name() {  # answers the name dialog; with a file name, shoots it first
  local dialog
  dialog=$(window_of "EditMacroName")
  xdotool type --delay 30 "$1"
  sleep 0.3
  [[ -n "${2:-}" ]] && import -window "$dialog" "$out/$2"
  xdotool key Return
  sleep 0.5
}

macro_click 110 419                      # the macro page
macro_click 281 196; macro_name "Shooter"  # a folder
macro_click 281 534; macro_name "Reload" macroname.png  # a macro in it
macro_click 722 499                      # pauses measured
macro_click 609 534                      # record
xdotool mousemove --window "$main" 609 188 sleep 0.3 \
  keydown r sleep 0.3 keyup r sleep 0.2 click --delay 0 1 sleep 0.25 \
  keydown space sleep 0.45 keyup space sleep 0.1 keydown r sleep 0.2 keyup r
sleep 0.5
macro_click 609 534                      # stop
xdotool mousemove --window "$main" 700 40
sleep 0.8
import -window "$main" "$out/macros.png"
macro_click 110 281                      # back to the buttons page
