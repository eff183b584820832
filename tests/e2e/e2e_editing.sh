#!/usr/bin/env bash
# Editing the sheet by hand, on the real program under Xvfb: the whole sheet dragged with the
# mouse, F1 and F2, and every message of editing answered by a key: a move or a removal with
# nothing selected, the last photo that stays, the title window's missing font.
#   e2e_editing.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

# Two photos of plain colours, so that a thumbnail is found on the screen by its colour.
pics=$work/pics
mkdir -p "$pics"
convert -size 640x480 xc:'#e01010' "$pics/a.jpg"
convert -size 640x480 xc:'#10c010' "$pics/b.jpg"

pixel() { # X Y -> colour of the screen's pixel as "R,G,B"
  import -window root "$work/screen.png"
  convert "$work/screen.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:
}
is_red() { # R,G,B
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "$r" -gt 180 ] && [ "$g" -lt 80 ] && [ "$b" -lt 80 ]
}
is_green() { # R,G,B
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "$g" -gt 150 ] && [ "$r" -lt 80 ] && [ "$b" -lt 80 ]
}
# Opens the operation window's menu "  見出し" and picks item ITEM of its "アルバム見出" submenu.
album_menu() { # ITEM (0 無し, 1 有り, 2 表示内容設定)
  xdotool mousemove --window "$win" 108 9 click 1; sleep 0.5
  for i in $(seq 9); do xdotool key Down; done
  xdotool key Right; sleep 0.3
  for i in $(seq "$1"); do xdotool key Down; done
  xdotool key Return; sleep 0.5
}
click_in() { # WINDOW X Y: a click at X, Y of the window's client area
  xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3
}

start_talmo "$pics"
# Every picture of the list, then 一覧表示決定.
build_all
eval "$(xdotool getwindowgeometry --shell "$sheet")"
sx=$X sy=$Y
# Photo 1 stands at 210, 720 twips on the sheet, which stands 120 twips below the window's top:
# 14, 56 pixels, 320 x 240 pixels large. Its middle:
mx=$((sx + 14 + 160)) my=$((sy + 56 + 120))
is_red "$(pixel $mx $my)" || fail "photo 1 is not where the build put it ($(pixel $mx $my))"
ok "a sheet of two photos was built"

# Drag the sheet by 300, 200 pixels: pressed on photo 1, moved in steps, released on the sheet.
xdotool mousemove $mx $my mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6; do xdotool mousemove $((mx + 50 * i)) $((my + 100 * i / 3)); sleep 0.1; done
sleep 0.3
import -window root "$shots/editing-drag-outline.png"
is_red "$(pixel $((mx + 300)) $((my + 200)))" && fail "the sheet moved before it was dropped"
xdotool mouseup 1; sleep 1
is_red "$(pixel $((mx + 300)) $((my + 200)))" || fail "photo 1 did not follow the dropped sheet"
is_red "$(pixel $((sx + 20)) $((sy + 62)))" && fail "photo 1 is still at its old place"
alive "$pid" || fail "the program ended"
ok "the sheet dragged by the mouse lands where it was dropped"

# F1 in the sheet window brings the operation window, which the sheet window covers, to the front.
xdotool windowfocus --sync "$sheet" 2>/dev/null; sleep 0.2
xdotool key F1; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$(pixel $((X + 356)) $((Y + menu + 356)))" != "$(pixel $((X + 356)) $((Y + menu + 300)))" ] \
  || fail "the operation window's move buttons are not in view after F1"
ok "F1 in the sheet window brings the operation window to the front"

# 右移動 with nothing selected: the message, answered with Return; the program goes on.
xdotool mousemove --window "$win" 356 $((menu + 356)) click 1
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message did not close"
alive "$pid" || fail "the program ended after the message"
is_red "$(pixel $((mx + 300)) $((my + 200)))" || fail "the sheet changed after the message"
ok "a move with nothing selected asks for a selection, and the sheet stays as it was"

# 表示消去 with nothing selected: its message, answered with Return.
click_in "$win" 355 $((menu + 48))
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the removal message did not close"
alive "$pid" || fail "the program ended after the removal message"
ok "a removal with nothing selected asks for a selection"

# 原点 brings the sheet back to the window's corner: photo 1 at 14, 48 pixels, photo 2 at 342, 48.
click_in "$win" 232 $((menu + 328))
xdotool key F2; sleep 0.5
is_red "$(pixel $((sx + 174)) $((sy + 168)))" || fail "photo 1 is not back at the corner after 原点"
# Photo 2 is the last: it stays, with a message.
xdotool mousemove $((sx + 500)) $((sy + 168)) click --repeat 2 --delay 80 1; sleep 0.8
xdotool key F1; sleep 0.5
click_in "$win" 355 $((menu + 48))
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message about the last photo did not close"
alive "$pid" || fail "the program ended after the message about the last photo"
xdotool key F2; sleep 0.5
is_green "$(pixel $((sx + 500)) $((sy + 168)))" || fail "the last photo was taken off the sheet"
ok "the last photo cannot be removed, and stays"
# Photo 1 goes.
xdotool mousemove $((sx + 174)) $((sy + 168)) click --repeat 2 --delay 80 1; sleep 0.8
xdotool key F1; sleep 0.5
click_in "$win" 355 $((menu + 48))
sleep 0.5
xdotool search --onlyvisible --name '^メッセージ$' >/dev/null 2>&1 && fail "a message at the removal of photo 1"
xdotool key F2; sleep 0.5
is_red "$(pixel $((sx + 174)) $((sy + 168)))" && fail "photo 1 is still on the sheet"
is_green "$(pixel $((sx + 500)) $((sy + 168)))" || fail "photo 2 went with photo 1"
ok "photo 1 removed, photo 2 kept where it was"

# The title window, ＯＫ at once: 標準ゴシック is no installed font, so the message with the
# program's own title; the title keeps its new text and size and is shown by 有り.
xdotool key F1; sleep 0.5
album_menu 2
form6=$(wait_window '^組写真アルバム題名入力$') || fail "no title window"
import -window root "$shots/editing-title-window.png"
click_in "$form6" 247 91
answer '^TALMO$' Return
wait_gone '^TALMO$' 10 || fail "the font message did not close"
alive "$pid" || fail "the program ended after the font message"
xdotool search --onlyvisible --name '^組写真アルバム題名入力$' >/dev/null 2>&1 && fail "the title window stayed open"
album_menu 1
xdotool key F2; sleep 0.5
import -window root "$shots/editing-title.png"
ok "the title window's missing font is reported, and the program goes on"

"$xclose" "$win"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
ok "closing the operation window ends the program"
done_all
