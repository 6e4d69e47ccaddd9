# Desktop integration (sourced by scripts/screenshot): the performance page on
# a desktop whose pointer settings lack wheel lines (GNOME's), in English and
# German, each a copy of its own started for it; then the title bar's menu of
# the main window, which runs without a tray here. Leaves the main window as
# it found it.

desktop_performance_shot() {  # language, output file
  local tmp pid window
  tmp=$(mktemp -d -p "$scratch")
  MOUSECFG_LANG=$1 MOUSECFG_POINTER=gnome GSETTINGS_BACKEND=memory TMPDIR="$tmp" \
    "$source_home/mousecfg" & pid=$!
  pids+=("$pid")
  window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  sleep 1
  xdotool mousemove --window "$window" 110 327 click 1   # performance_btn
  sleep 0.6
  # The pointer on the greyed wheel slider shows why it is greyed.
  xdotool mousemove --window "$window" 588 392   # scroll_speed_slider
  sleep 1.5
  import -window root -crop "$(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} /^X/{x=$2} /^Y/{y=$2} END{print w"x"h"+"x"+"y}')" \
    +repage "$out/$2"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
desktop_performance_shot en pointer_gnome.png
desktop_performance_shot de pointer_gnome_de.png

xdotool mousemove --window "$main" 400 24 click 3   # the caption, right button
sleep 0.6
import -window root -crop "$(xdotool getwindowgeometry --shell "$main" |
  awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} /^X/{x=$2} /^Y/{y=$2} END{print w"x"h"+"x"+"y}')" \
  +repage "$out/captionmenu.png"
xdotool key Escape
sleep 0.3
