#!/usr/bin/env bash
# Saving the sheet under Xvfb with the real dialogs: a BMP save through the real folder browser
# and the real save-name window, answered by keys and clicks, a save given up in the browser, one
# ended by the save-name window's close box, and a JPG save, whose files are written after the
# questions while the windows go on answering.
#   e2e_output.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

pics=$work/pics
copy_pictures "$pics" jpeg/good/mate-FreshFlower.jpg jpeg/good/mate-LadyBird.jpg jpeg/good/pillow-hopper.jpg \
  bmp/good/bmpsuite-rgb24.bmp gif/good/imagemagick-model.gif
out=$work/out
mkdir -p "$out"
start_talmo "$pics"

# Every picture of the list onto the sheet (一覧表示決定).
build_all
ok "a sheet of $(ls "$pics" | wc -l) pictures was built"

# 1. The save, answered as a user would.
save_bmp
answer 'BMP形式保存' Return
save_as "$out" gazou7 "$shots/save-name-window.png"
answer 'メッセージ' Return
[ -f "$out/gazou7.bmp" ] || fail "no gazou7.bmp after the save"
size=$(identify -format '%w %h' "$out/gazou7.bmp") || fail "gazou7.bmp does not read back"
eval "$(xdotool getwindowgeometry --shell "$sheet")"
[ "$size" = "$WIDTH $HEIGHT" ] || fail "saved picture $size, sheet window ${WIDTH}x$HEIGHT"
ls "$out" | grep -v '^gazou7.bmp$' && fail "other files left in the folder"
alive "$pid" || fail "the program ended after the save"
visible '組写真' || fail "the sheet window is gone"
ok "a BMP save through the real browser and save-name window wrote $size pixels; TALMO still runs"

# 2. Given up in the browser: the message, nothing written, the program still running.
save_bmp
answer 'BMP形式保存' Return
browser=$(wait_window '保存したいホルダーを選択してください。') || fail "no folder browser"
keys_until_gone "$browser" '保存したいホルダー' "" Escape || fail "the folder browser did not close"
box=$(wait_window '^メッセージ$') || fail "no message after the browser was cancelled"
import -window "$box" "$shots/save-cancelled.png" 2>/dev/null || true
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message stayed"
[ "$(ls "$out")" = "gazou7.bmp" ] || fail "a cancelled save wrote something"
alive "$pid" || fail "the program ended after the cancelled save"
visible '組写真' || fail "the sheet window is gone"
ok "a save given up in the browser says 保存を取止めます。 and writes nothing; TALMO still runs"
# 3. The save-name window closed with its close box: the save ends without a word.
save_bmp
answer 'BMP形式保存' Return
browser=$(wait_window '保存したいホルダーを選択してください。') || fail "no folder browser"
keys_until_gone "$browser" '保存したいホルダー' "$out" Return || fail "the folder browser did not take the folder"
name=$(wait_window '保存ファイル名入力') || fail "no save-name window"
wait_drawn "$name" || fail "the save-name window is not drawn"
"$xclose" "$name"
wait_gone '保存ファイル名入力' 10 || fail "the save-name window stayed after its close box"
wait_idle
visible '^メッセージ$' && fail "a message after the close box"
[ "$(ls "$out")" = "gazou7.bmp" ] || fail "a save closed in its name window wrote something"
alive "$pid" || fail "the program ended after the close box"
ok "closing the save-name window ends the save silently; TALMO still runs"

# 4. A JPG save: the BMP file written, the JPG coded from the sheet, the BMP deleted, then the message.
open_menu 0
menu_keys Down Return
answer 'JPG形式保存について' Return
save_as "$out" gazou5
box=$(wait_window '^メッセージ$') || fail "no message after the JPG save"
import -window "$box" "$shots/jpg-saved.png" 2>/dev/null || true
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message stayed"
[ "$(identify -format '%m %w %h' "$out/gazou5.jpg" 2>/dev/null)" = "JPEG $WIDTH $HEIGHT" ] ||
  fail "gazou5.jpg is not a JPEG of the sheet window's ${WIDTH}x$HEIGHT: $(identify "$out/gazou5.jpg" 2>&1)"
[ "$(ls -A "$out" | sort | tr '\n' ' ')" = "gazou5.jpg gazou7.bmp " ] || fail "left in the folder: $(ls -A "$out")"
alive "$pid" || fail "the program ended after the JPG save"
visible '組写真' || fail "the sheet window is gone"
ok "a JPG save writes gazou5.jpg of the sheet window's size and leaves no BMP; TALMO still runs"
done_all
