#!/usr/bin/env bash
# Messages and questions shown by the real dialogs end only their command: the program and the
# sheet stay. Hostile pictures (a few bytes declaring billions of pixels or blocks) are refused
# with the message like any broken one. A window closed in the middle of a long build ends the
# program cleanly.
source "$(dirname "$0")/lib.sh"

pics=$work/pics
mkdir -p "$pics"
convert -size 640x480 xc:'rgb(200,40,40)' "$pics/p1.jpg"
convert -size 640x480 xc:'rgb(40,200,40)' "$pics/p2.jpg"
convert -size 640x480 xc:'rgb(40,40,200)' "$pics/p3.jpg"
echo "not a picture" >"$pics/bad.jpg"

build() { click_form1 2280 3060; }
# The thumbnail at sheet pixel X, Y (its top-left corner) is about R G B.
thumb_is() { # X Y R G B
  local c
  xdotool windowraise "$sheet"
  wait_colour "$sheet" $(($1 + 140)) $(($2 + 8 + 100)) 40 40 "$3" "$4" "$5"
  c=$(mean_colour "$sheet" $(($1 + 140)) $(($2 + 8 + 100)) 40 40)
  colour_near "$c" "$3" "$4" "$5" || fail "thumbnail at $1,$2 is '$c', not $3 $4 $5"
}

start_talmo "$pics"
start_build
answer '^メッセージ$' Return
sheet=$(wait_window '組写真') || fail "no sheet window"
wait_idle
alive "$pid" || fail "the program ended after the broken-picture message"
thumb_is 14 48 200 40 40
thumb_is 342 48 40 200 40
ok "a broken picture's message answered by a key: still running, three photos on the sheet"

# A width that is not a number: the message, nothing added, still running.
click_form1 4100 1150; xdotool key ctrl+a; xdotool type abc
build
answer '^メッセージ$' Return
wait_idle
alive "$pid" || fail "the program ended after the bad-width message"
click_form1 4100 1150; xdotool key ctrl+a; xdotool type 4800
ok "a typed non-number's message answered: still running"

# 表示確認 on, three pictures: three questions, each answered, three more photos.
click_form1 400 3150
click_form1 600 3450 # bad.jpg alone ...
xdotool key Down shift+End # ... then p1 to p3
build
for i in 1 2 3; do answer '^PREVIEW$' Return; done
wait_idle
alive "$pid" || fail "the program ended during the PREVIEW build"
thumb_is 14 311 200 40 40
thumb_is 342 311 40 200 40

thumb_is 14 48 200 40 40
ok "a PREVIEW build of three pictures: three questions answered, the sheet holds six photos"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window"
no_sanitizer_report "the message and PREVIEW run"

# Hostile pictures beside a photo: one message for them, the photo on the sheet, still running.
hostile=$work/hostile
mkdir -p "$hostile"
regressions=$(dirname "$0")/../fuzz/regressions
cp "$regressions"/jpeg-progressive-20000x20000.jpg "$regressions"/gif-12800x12800-without-data.gif \
   "$regressions"/bmp-rle8-16384x16384.bmp "$hostile/"
cp "$pics/p2.jpg" "$hostile/"
start_talmo "$hostile"
start_build
answer '^メッセージ$' Return
sheet=$(wait_window '組写真') || fail "no sheet window after the hostile build"
wait_idle
alive "$pid" || fail "the program ended after the hostile pictures' message"
thumb_is 14 48 40 200 40
ok "hostile pictures refused with one message answered by a key: still running, the photo on the sheet"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window after the hostile build"
no_sanitizer_report "the hostile pictures' build"

# Closing the sheet window in the middle of a 200-photo build ends the program cleanly.
close_sheet_during_long_build
ok "closing the sheet window during a 200-photo build ends the program cleanly"
done_all
