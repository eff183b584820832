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
red_at() { is_red "$(pixel "$1" "$2")"; }     # X Y
green_at() { is_green "$(pixel "$1" "$2")"; } # X Y
# Opens the operation window's menu "  見出し" and picks item ITEM of its "アルバム見出" submenu.
album_menu() { # ITEM (0 無し, 1 有り, 2 表示内容設定)
  open_menu 1
  for i in $(seq 8); do xdotool key Down; done
  popup_by xdotool key Right
  for i in $(seq "$1"); do xdotool key Down; done
  menu_keys Return
}
# The operation window's move buttons in view: 右移動 differs from the box above it.
form1_in_front() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$(pixel $((X + 356)) $((Y + menu + 356)))" != "$(pixel $((X + 356)) $((Y + menu + 300)))" ]
}
# F1 or F2 to the program; F1 waits until the operation window is in front.
f1() { xdotool key F1; wait_until 30 form1_in_front || fail "the operation window's move buttons are not in view after F1"; }
f2() { xdotool key F2; wait_idle; }
# A double-click on a photo of the screen: it is selected.
select_at() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; wait_idle; }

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
xdotool mousemove $mx $my mousedown 1; wait_idle
for i in 1 2 3 4 5 6; do xdotool mousemove $((mx + 50 * i)) $((my + 100 * i / 3)); wait_idle; done
import -window root "$shots/editing-drag-outline.png"
red_at $((mx + 300)) $((my + 200)) && fail "the sheet moved before it was dropped"
xdotool mouseup 1
wait_until 30 red_at $((mx + 300)) $((my + 200)) || fail "photo 1 did not follow the dropped sheet"
wait_idle
red_at $((sx + 20)) $((sy + 62)) && fail "photo 1 is still at its old place"
alive "$pid" || fail "the program ended"
ok "the sheet dragged by the mouse lands where it was dropped"

# F1 in the sheet window brings the operation window, which the sheet window covers, to the front.
focus_window "$sheet" || fail "the sheet window does not take the keyboard"
f1
ok "F1 in the sheet window brings the operation window to the front"

# 右移動 with nothing selected: the message, answered with Return; the program goes on.
click_form1 5340 5340
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message did not close"
alive "$pid" || fail "the program ended after the message"
red_at $((mx + 300)) $((my + 200)) || fail "the sheet changed after the message"
ok "a move with nothing selected asks for a selection, and the sheet stays as it was"

# 表示消去 with nothing selected: its message, answered with Return.
click_form1 5325 720
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the removal message did not close"
alive "$pid" || fail "the program ended after the removal message"
ok "a removal with nothing selected asks for a selection"

# 原点 brings the sheet back to the window's corner: photo 1 at 14, 48 pixels, photo 2 at 342, 48.
click_form1 3480 4920
f2
wait_until 30 red_at $((sx + 174)) $((sy + 168)) || fail "photo 1 is not back at the corner after 原点"
# Photo 2 is the last: it stays, with a message.
select_at $((sx + 500)) $((sy + 168))
f1
click_form1 5325 720
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message about the last photo did not close"
alive "$pid" || fail "the program ended after the message about the last photo"
f2
green_at $((sx + 500)) $((sy + 168)) || fail "the last photo was taken off the sheet"
ok "the last photo cannot be removed, and stays"
# Photo 1 goes.
select_at $((sx + 174)) $((sy + 168))
f1
click_form1 5325 720
wait_idle
visible '^メッセージ$' && fail "a message at the removal of photo 1"
f2
red_at $((sx + 174)) $((sy + 168)) && fail "photo 1 is still on the sheet"
green_at $((sx + 500)) $((sy + 168)) || fail "photo 2 went with photo 1"
ok "photo 1 removed, photo 2 kept where it was"

# The title window, ＯＫ at once: 標準ゴシック is no installed font, so the message with the
# program's own title; the title keeps its new text and size and is shown by 有り.
f1
album_menu 2
form6=$(wait_window '^組写真アルバム題名入力$') || fail "no title window"
wait_drawn "$form6" || fail "the title window is not drawn"
import -window root "$shots/editing-title-window.png"
click_twips "$form6" 0 3720 1380 # ＯＫ
answer '^TALMO$' Return
wait_gone '^TALMO$' 10 || fail "the font message did not close"
alive "$pid" || fail "the program ended after the font message"
wait_gone '^組写真アルバム題名入力$' 10 || fail "the title window stayed open"
album_menu 1
f2
import -window root "$shots/editing-title.png"
ok "the title window's missing font is reported, and the program goes on"

"$xclose" "$win"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
ok "closing the operation window ends the program"
done_all
