#!/usr/bin/env bash
# The single view's mouse under Xvfb (no window manager), on camera-sized photos of flat colours:
# three quick clicks while the photos decode step three pictures on; a slideshow tick in the
# middle of a drag leaves the drop to move the picture and bring its number label back; a cut
# marked with Ctrl and the right button, saved through the real dialogs, holds the photo's pixels
# only, and its outline has left the screen.
#   e2e_viewer_mouse.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

pics=$work/pics out=$work/out
mkdir -p "$pics" "$out"
colours=("200 40 40" "40 200 40" "40 40 200" "200 200 40" "200 40 200" "40 200 200" "120 60 20" "20 60 120"
         "160 160 160" "90 20 160")
for i in "${!colours[@]}"; do
  read -r r g b <<<"${colours[$i]}"
  convert -size 4000x3000 xc:"rgb($r,$g,$b)" -quality 92 "$pics/p$(printf %02d $((i + 1))).jpg"
done
start_talmo "$pics"
build_all
ok "a sheet of ${#colours[@]} photos of 4000 x 3000 was built"

# Whether the picture shown at window pixel X, Y is photo N's colour.
shows() { # WINDOW X Y N
  local c
  c=$(mean_colour "$1" "$2" "$3" 10 10)
  read -r r g b <<<"${colours[$(($4 - 1))]}"
  colour_near "$c" "$r" "$g" "$b"
}
# Waits up to SECONDS for `shows` to hold.
wait_shows() { wait_until "$5" shows "$1" "$2" "$3" "$4"; } # WINDOW X Y N SECONDS

# Photo 2 selected (a double-click on the second thumbnail), F1, then １枚拡大: mode 0, the photo
# over the whole window.
xdotool mousemove --window "$sheet" 482 156 click --repeat 2 --delay 80 1
wait_idle
focus_window "$sheet" || fail "the sheet window does not take the keyboard"
xdotool key F1
wait_idle
click_form1 5325 1687 # １枚拡大
view=$(wait_window '１画像拡大表示') || fail "no single-image window after １枚拡大"
wait_shows "$view" 500 400 2 20 || fail "photo 2 is not on show: $(mean_colour "$view" 500 400 10 10)"

# 1. Three clicks 100 ms apart, quicker than a photo decodes: each one steps.
xdotool mousemove --window "$view" 500 400 click --repeat 3 --delay 100 1
wait_shows "$view" 500 400 5 30 || fail "three clicks from photo 2 did not reach photo 5: $(mean_colour "$view" 500 400 10 10)"
wait_idle
shows "$view" 500 400 5 || fail "the steps went on past photo 5"
visible '^メッセージ$' && fail "a message after three steps"
ok "three quick clicks during decodes stepped from photo 2 to photo 5"

# 2. A slideshow of five seconds a photo (as the operation window starts) from photo 2, and a drag
# of the picture across a tick.
focus_window "$view" || fail "the single view does not take the keyboard"
xdotool key F1
wait_idle
open_menu 3; menu_keys Return # "  スライドショー（1枚表示）" -> "開始（昇順）"
wait_window 'スライドショー表示' >/dev/null || fail "no slideshow window"
wait_shows "$view" 500 400 2 20 || fail "the slideshow did not start at photo 2"
xdotool mousemove --window "$view" 500 400 mousedown 1
for p in "510 405" "530 420" "560 440"; do xdotool mousemove --window "$view" $p; done
# A tick shows photo 3 under the held button.
wait_shows "$view" 95 95 3 15 || fail "no slideshow tick during the drag"
xdotool mousemove --window "$view" 620 480
xdotool mouseup 1
# Moved by the drag's 120 x 80 pixels: the window's own grey above and left of it, the number
# label 200 twips above its new top. The next tick shows photo 4 in its usual place, so this is
# looked for until then (no wait for the program to go quiet: the slideshow keeps it busy).
dropped() {
  colour_near "$(mean_colour "$view" 30 30 40 30)" 239 239 239 || return 1
  local dark
  dark=$(import -window "$view" -crop 80x14+120+66 +repage -colorspace gray -format '%[fx:int(255*minima)]' info: 2>/dev/null)
  [ -n "$dark" ] && [ "$dark" -lt 100 ]
}
wait_until 5 dropped ||
  fail "the picture did not move at the drop, or has no number label: $(mean_colour "$view" 30 30 40 30)"
import -window root "$shots/viewer-drag-across-tick.png" 2>/dev/null || true
ok "a drag across a slideshow tick moved the picture at the drop; its number label shows"
wait_until 120 visible '^メッセージ$' || fail "the slideshow did not end"
answer '^メッセージ$' Return # スライドショーの終了です。
alive "$pid" || fail "the program ended after the slideshow"

# 3. A cut inside photo 10 marked with Ctrl and the right button: its outline is drawn.
focus_window "$view" || fail "the single view does not take the keyboard"
xdotool keydown ctrl; xdotool mousemove --window "$view" 300 300 mousedown 3
for p in "340 320" "380 350" "400 360"; do xdotool mousemove --window "$view" $p; done
wait_idle
xdotool mouseup 3; xdotool keyup ctrl
wait_idle
shows "$view" 298 298 10 || fail "photo 10 is not under the cut"
outline=$(mean_colour "$view" 300 330 1 1)
colour_near "$outline" 90 20 160 && fail "no outline of the cut on the screen"
xdotool key F1
wait_idle
click_form1 5167 6450 # 1枚変形画像保存
answer 'JPG形式保存について' Return
save_as "$out" cut
answer '^メッセージ$' Return # JPG画像完成！ ... されます。
answer '^メッセージ$' Return # JPG画像完成！ ... されました。
[ -f "$out/cut.jpg" ] || fail "no cut.jpg after the save"
[ "$(identify -format '%w %h' "$out/cut.jpg")" = "96 56" ] || fail "cut.jpg is $(identify -format '%w %h' "$out/cut.jpg")"
# Every pixel within a few levels of photo 10's colour: the first row and column too.
range=$(convert "$out/cut.jpg" -format '%[fx:int(255*minima.r)] %[fx:int(255*maxima.r)] %[fx:int(255*minima.g)] %[fx:int(255*maxima.g)] %[fx:int(255*minima.b)] %[fx:int(255*maxima.b)]' info:)
read -r r0 r1 g0 g1 b0 b1 <<<"$range"
[ "$r0" -ge 84 ] && [ "$r1" -le 96 ] && [ "$g0" -ge 14 ] && [ "$g1" -le 26 ] && [ "$b0" -ge 154 ] && [ "$b1" -le 166 ] ||
  fail "the saved cut holds more than photo 10's colour: channel ranges $range"
xdotool windowraise "$view"
wait_idle
shows "$view" 296 326 10 || fail "the cut's outline stayed on the screen: $(mean_colour "$view" 300 330 1 1)"
alive "$pid" || fail "the program ended after the save"
ok "the saved cut holds photo 10's pixels only, and its outline has left the single view"
"$xclose" "$win"
wait_exit "$pid" 30 || fail "closing the operation window: status $?"
no_sanitizer_report "the single view's mouse"
done_all
