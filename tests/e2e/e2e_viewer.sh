#!/usr/bin/env bash
# The single-image window under Xvfb (no window manager): a sheet built, a thumbnail
# double-clicked, "１枚拡大", steps by clicks, the picture dragged, the end message answered by a
# key, and the program still running with its sheet.
#   e2e_viewer.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

pics=$work/pics
copy_pictures "$pics" jpeg/good/ljt-testorig.jpg jpeg/good/mate-FreshFlower.jpg jpeg/good/mate-LadyBird.jpg
[ "$(ls "$pics" | wc -l)" -eq 3 ] || fail "the corpus pictures are missing"
start_talmo "$pics"

# All three pictures on the sheet: select them in the file list, then 一覧表示決定.
build_all
ok "a sheet of 3 pictures was built"

# Double-click the first thumbnail (at 210, 720 twips on the sheet); F1 brings the operation
# window over the sheet, then １枚拡大.
xdotool mousemove --window "$sheet" 60 100 click --repeat 2 --delay 80 1; wait_idle
focus_window "$sheet" || fail "the sheet window does not take the keyboard"
xdotool key F1; wait_idle
click_form1 5325 1687 # １枚拡大
# Either window comes: the message (a failure) or the single-image window.
wait_until 60 visible '^メッセージ$|１画像拡大表示' ||
  fail "neither a message nor the single-image window after １枚拡大"
visible '^メッセージ$' &&
  fail "the double-click did not select the thumbnail: １枚拡大 asked for a selection"
view=$(wait_window '１画像拡大表示') || fail "no single-image window after １枚拡大"
wait_drawn "$view" || fail "the single-image window is not drawn"
eval "$(xdotool getwindowgeometry --shell "$view")"
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "the single-image window is ${WIDTH}x$HEIGHT"
ok "１枚拡大 opened the selected picture over the whole screen"

# Two clicks on the picture step to pictures 2 and 3: each shows another picture.
for i in 1 2; do
  before=$(capture "$view")
  xdotool mousemove --window "$view" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
  wait_changed "$before" 60 "$view" || fail "step $i showed no other picture"
  wait_idle
  visible '^メッセージ$' && fail "a message after step $i"
done
alive "$pid" || fail "the program ended while stepping"
ok "two clicks stepped through the sheet"

# Dragged down and right: the picture follows the drop, its number label shows above it.
before=$(capture "$view")
xdotool mousemove --window "$view" $((WIDTH * 3 / 10)) $((HEIGHT * 4 / 10)) mousedown 1; wait_idle
for p in 1 6 12 16; do xdotool mousemove --window "$view" $((WIDTH * 3 / 10 + p * 10)) $((HEIGHT * 4 / 10 + p * 8)); wait_idle; done
xdotool mouseup 1
wait_changed "$before" 60 "$view" || fail "the dragged picture did not move"
wait_idle
import -window root "$shots/viewer.png" || fail "no screenshot"
alive "$pid" || fail "the program ended after the drag"
ok "the picture was dragged (screenshot $shots/viewer.png)"

# A further click passes the last picture: the message, answered by a key.
xdotool mousemove --window "$view" $((WIDTH * 7 / 10)) $((HEIGHT * 8 / 10)) click 1
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 5 || fail "the end message stayed"
alive "$pid" || fail "the program ended after the end message"
visible '１画像拡大表示' || fail "the single-image window is gone"
search --name '組写真' >/dev/null || fail "the sheet window is gone"
ok "最後の画像です。 answered by a key; the program runs on with its sheet and the picture on show"
done_all
