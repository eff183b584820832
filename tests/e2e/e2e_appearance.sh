#!/usr/bin/env bash
# TALMO's look under Xvfb (no window manager), with the real dialogs: an open menu, the colour
# window and a pick from it, the folder browser and the PREVIEW question in Japanese, each
# cancelled by a key, and the program still running with its sheet.
#   e2e_appearance.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

pics=$work/pics
copy_pictures "$pics" jpeg/good/mate-FreshFlower.jpg jpeg/good/mate-LadyBird.jpg
[ "$(ls "$pics" | wc -l)" -eq 2 ] || fail "the corpus pictures are missing"

pixel() { # WINDOW X Y -> the colour at that point of the window, as ImageMagick names it
  import -window "$1" "$work/px.png" && convert "$work/px.png" -format "%[pixel:p{$2,$3}]" info:
}

start_talmo "$pics"

# A sheet of both pictures: select them in the file list, then 一覧表示決定.
build_all
ok "a sheet of two pictures was built"
# Without a window manager the sheet window covers the operation window: bring it back on top.
front() { xdotool windowraise "$win"; wait_idle; }
red() { [ "$1" = "srgb(255,0,0)" ] || [ "$1" = "red" ]; }
red_at() { red "$(pixel "$@")"; } # WINDOW X Y

# The heading menu open: a check mark beside the checked item only.
front
open_menu 1
import -window root "$work/menu-full.png" || fail "no screenshot of the menu"
# The window's top left corner down to the menu's bottom right one, with a margin.
eval "$(xdotool getwindowgeometry --shell "$popup")"
right=$((X + WIDTH + 10)) bottom=$((Y + HEIGHT + 10))
eval "$(xdotool getwindowgeometry --shell "$win")"
convert "$work/menu-full.png" -crop $((right - X + 10))x$((bottom - Y + 6))+$((X - 10))+$((Y - 6)) +repage "$shots/menu.png"
menu_keys Escape
ok "the heading menu shows (screenshot $shots/menu.png)"

# オプション -> 背景色 opens the colour window; swatch 12 (red) colours the sheet and Label11.
front
open_menu 4
menu_keys Down Return
colours=$(wait_window '背景色指定') || fail "no colour window from the options menu"
wait_drawn "$colours" || fail "the colour window is not drawn"
wait_idle
import -window "$colours" "$shots/colour-window.png" || fail "no screenshot of the colour window"
click_twips "$colours" 0 3620 360 # swatch 12, the thirteenth of the top row
wait_gone '背景色指定' 10 || fail "the colour window stays after a pick"
wait_until 30 red_at "$win" 150 $((menu + 165))
wait_until 30 red_at "$sheet" 500 450
strip=$(pixel "$win" 150 $((menu + 165)))
[ "$strip" = "srgb(255,0,0)" ] || [ "$strip" = "red" ] || fail "the strip under the folder list is $strip, not red"
back=$(pixel "$sheet" 500 450)
[ "$back" = "srgb(255,0,0)" ] || [ "$back" = "red" ] || fail "the sheet is $back, not red"
ok "a swatch of the colour window colours the sheet and the strip (screenshot $shots/colour-window.png)"

# フォルダー呼出: the real folder browser, in Japanese; Escape cancels it.
front
click_form1 2100 285 # フォルダー呼出
browser=$(wait_window '表示したい画像の入ったホルダーを選択してください。') || fail "no folder browser"
wait_drawn "$browser" || fail "the folder browser is not drawn"
wait_idle
import -window "$browser" "$shots/folder-browser.png" || fail "no screenshot of the folder browser"
keys_until_gone "$browser" '表示したい画像の入ったホルダー' "" Escape || fail "the folder browser stays after Escape"
alive "$pid" || fail "the program ended when the folder browser was cancelled"
visible '組写真' || fail "the sheet window is gone"
wait_until 30 eval '[ "$(pixel "$sheet" 500 450)" = "$back" ]' # the part the browser covered is drawn again
[ "$(pixel "$sheet" 500 450)" = "$back" ] || fail "the sheet changed under the cancelled browser"
ok "the folder browser shows and Escape cancels it; the sheet stays (screenshot $shots/folder-browser.png)"

# 表示確認 on: the PREVIEW question before each picture; Escape answers キャンセル.
front
click_form1 450 3150  # 表示確認
click_form1 2250 3060 # 一覧表示決定
question=$(wait_window '^PREVIEW$') || fail "no PREVIEW question"
wait_drawn "$question" || fail "the PREVIEW question is not drawn"
import -window "$question" "$shots/question.png" || fail "no screenshot of the question"
answer '^PREVIEW$' Escape
answer '^PREVIEW$' Escape
wait_gone '^PREVIEW$' 10 || fail "a PREVIEW question stays"
alive "$pid" || fail "the program ended after the questions"
visible '組写真' || fail "the sheet window is gone"
ok "the PREVIEW question shows and is cancelled by Escape (screenshot $shots/question.png)"

"$xclose" "$win"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
ok "closing the operation window ends the program"
done_all
