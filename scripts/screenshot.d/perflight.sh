# Performance and lighting pages (sourced by scripts/screenshot): each page
# chosen with its button in the side bar; the lighting page with an effect
# that shows its colour area, then the colour picker opened from its fixed
# colour. Leaves the button page selected and the effect as it was (Wave).

perflight_click() {  # window-relative x y
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.6
}

perflight_click 110 327   # performance_btn
import -window "$main" "$out/performance.png"

perflight_click 110 373   # light_btn
perflight_click 448 238   # light_mode_option_10: brightness, speed and colours
import -window "$main" "$out/lighting.png"

perflight_click 719 351   # btn_fix_color
picker=$(window_of "^SelectColorWnd$")
sleep 0.5
import -window "$picker" "$out/color.png"
xdotool key Escape
sleep 0.3

perflight_click 325 204   # light_mode_option_5 (Wave), the effect of a new profile
perflight_click 110 281   # key_btn
