#!/usr/bin/env bash
# The real program on a 1920 x 1080 screen at scale 2 (a desktop set to 200 %), under Xvfb: the
# operation window lies whole on the screen, a thumbnail shows the screen's device pixels, a
# message is answered by a key and the program runs on with its sheet.
#   e2e_hidpi.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR   (TALMO_XVFB_SCREEN=1920x1080x24)
source "$(dirname "$0")/lib.sh"

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
[ "$screen_w" -eq 1920 ] && [ "$screen_h" -eq 1080 ] || fail "the X server is ${screen_w}x$screen_h, not 1920x1080"
export QT_SCALE_FACTOR=2
scale=2

# A photo of fine detail (every pixel its own colour) and one of a plain colour.
pics=$work/pics
mkdir -p "$pics"
convert -size 1280x960 xc: -seed 19 +noise Random -quality 95 "$pics/a.jpg" || fail "no noise photo"
convert -size 640x480 xc:'#e01010' "$pics/b.jpg"

start_talmo "$pics"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1920 ] && [ $((Y + HEIGHT)) -le 1080 ] ||
  fail "the operation window (${WIDTH}x$HEIGHT at $X,$Y) is not whole on the screen"
# Its controls are twice their pixels at scale 1: 403 x 518 pixels there.
[ "$WIDTH" -eq $((403 * scale)) ] && [ "$HEIGHT" -eq $((518 * scale)) ] ||
  fail "the operation window is ${WIDTH}x$HEIGHT"
# Clicks go to device pixels: twips / 15, times the scale, below the menu rows.
menu=$((HEIGHT - 479 * scale))
click_form1_scaled() { # X_TWIPS Y_TWIPS
  xdotool windowraise "$win" 2>/dev/null
  focus_window "$win" || fail "the operation window does not take the keyboard"
  xdotool mousemove --window "$win" $(($1 * scale / 15)) $((menu + $2 * scale / 15)) click 1
}
ok "the operation window lies whole on the 1920 x 1080 screen at scale 2 (${WIDTH}x$HEIGHT at $X,$Y)"

# Both photos onto the sheet: the file list, every file, 一覧表示決定.
click_form1_scaled 600 3450; xdotool key ctrl+a
click_form1_scaled 2280 3060
sheet=$(wait_window '組写真') || fail "no sheet window after the build"
wait_drawn "$sheet" || fail "the sheet window is not drawn"
wait_idle
eval "$(xdotool getwindowgeometry --shell "$sheet")"
[ $((Y + HEIGHT)) -le 1080 ] || fail "the sheet window (${WIDTH}x$HEIGHT at $X,$Y) runs off the screen"
import -window root "$shots/hidpi-sheet.png" || fail "no screenshot"

# Photo 1 stands at 210, 840 twips in the window: 14, 56 pixels at scale 1, 320 x 240 large.
# Neighbouring device pixels of a block from its middle differ as much as the noise photo's own:
# a thumbnail made at the logical pixels and enlarged is smooth from one pixel to the next (its
# mean difference about 0.02, against 0.14 decoded at the device's pixels).
tx=$((14 * scale + 100)) ty=$((56 * scale + 100))
import -window "$sheet" -crop "200x200+$tx+$ty" +repage "$work/block.png" || fail "no capture of the thumbnail"
step=$(convert "$work/block.png" \( +clone -roll +1+0 \) -compose difference -composite -format '%[fx:int(1000*mean)]' info:)
[ "$step" -gt 70 ] || fail "the thumbnail shows no more detail than its logical pixels (neighbours differ by $step/1000)"
ok "the thumbnail shows the device's pixels (neighbours differ by $step/1000)"

# １枚拡大 with nothing selected: the message, answered by a key; the sheet is still there.
click_form1_scaled 5325 1687
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 30 || fail "the message stayed"
alive "$pid" || fail "the program ended after the message"
wait_until 30 shown "$sheet" || fail "the sheet window went with the message"
xdotool windowraise "$sheet"
same_block() {
  import -window "$sheet" -crop "200x200+$tx+$ty" +repage "$work/again.png" &&
    [ "$(compare -metric AE "$work/block.png" "$work/again.png" null: 2>&1)" = 0 ]
}
wait_until 30 same_block || fail "the thumbnail changed after the message"
ok "１枚拡大 with nothing selected: the message answered by a key, the sheet as it was"

"$xclose" "$win"
wait_exit "$pid" 30; status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
no_sanitizer_report "at scale 2"
ok "the program ended cleanly"
done_all
