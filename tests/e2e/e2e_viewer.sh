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
xdotool mousemove --window "$sheet" 60 100 click --repeat 2 --delay 80 1; sleep 0.5
xdotool windowfocus --sync "$sheet"; xdotool key F1; sleep 0.5
xdotool mousemove --window "$win" 355 $((menu + 112)) click 1
if box=$(timeout 3 xdotool search --sync --onlyvisible --name '^メッセージ$' 2>/dev/null | tail -n1) && [ -n "$box" ]; then
  fail "the double-click did not select the thumbnail: １枚拡大 asked for a selection"
fi
view=$(wait_window '１画像拡大表示') || fail "no single-image window after １枚拡大"
eval "$(xdotool getwindowgeometry --shell "$view")"
[ "$WIDTH" -eq 1024 ] && [ "$HEIGHT" -eq 768 ] || fail "the single-image window is ${WIDTH}x$HEIGHT"
ok "１枚拡大 opened the selected picture over the whole screen"

# Two clicks on the picture step to pictures 2 and 3.
for i in 1 2; do
  xdotool mousemove --window "$view" 500 400 click 1; sleep 1
  xdotool search --onlyvisible --name '^メッセージ$' >/dev/null 2>&1 && fail "a message after step $i"
done
alive "$pid" || fail "the program ended while stepping"
ok "two clicks stepped through the sheet"

# Dragged down and right: the picture follows the drop, its number label shows above it.
xdotool mousemove --window "$view" 300 300 mousedown 1; sleep 0.2
for p in "310 310" "360 340" "420 380" "460 420"; do xdotool mousemove --window "$view" $p; sleep 0.1; done
xdotool mouseup 1; sleep 1
import -window root "$shots/viewer.png" || fail "no screenshot"
alive "$pid" || fail "the program ended after the drag"
ok "the picture was dragged (screenshot $shots/viewer.png)"

# A further click passes the last picture: the message, answered by a key.
xdotool mousemove --window "$view" 700 600 click 1
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 5 || fail "the end message stayed"
alive "$pid" || fail "the program ended after the end message"
xdotool search --onlyvisible --name '１画像拡大表示' >/dev/null || fail "the single-image window is gone"
xdotool search --name '組写真' >/dev/null || fail "the sheet window is gone"
ok "最後の画像です。 answered by a key; the program runs on with its sheet and the picture on show"
done_all
