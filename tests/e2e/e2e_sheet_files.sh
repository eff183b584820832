#!/usr/bin/env bash
# Sheet files under Xvfb with the real file dialogs: the sheet saved through ファイル >
# 組写真を保存... (a typed name, Enter), cleared with 全消去, opened again through
# 組写真を開く...; then opened once more after one of its pictures was deleted, the message
# answered by key, and saved again without losing the gone picture's place.
#   e2e_sheet_files.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

pics=$work/pics
copy_pictures "$pics" jpeg/good/mate-FreshFlower.jpg jpeg/good/pillow-hopper.jpg bmp/good/bmpsuite-rgb24.bmp \
  gif/good/imagemagick-model.gif
out=$work/out
mkdir -p "$out"
start_talmo "$pics"
build_all
ok "a sheet of $(ls "$pics" | wc -l) pictures was built"

# The ファイル menu opens on its first item: the sheet-file items, before its last one
# (前回の組写真を開く), are reached upwards.
sheet_file_menu() { # save|open
  open_menu 0
  if [ "$1" = save ]; then menu_keys Up Up Up Return; else menu_keys Up Up Return; fi
}
# Answers the file dialog titled TITLE with a typed PATH and Enter.
answer_file_dialog() { # TITLE PATH
  local dialog
  dialog=$(wait_window "^$1\$") || fail "no file dialog titled $1"
  keys_until_gone "$dialog" "$1" "$2" Return || fail "the file dialog $1 did not take $2"
}
# The sheet window in front (nothing of the operation window over it), as a checksum.
sheet_shows() {
  xdotool windowraise "$sheet" 2>/dev/null
  capture "$sheet"
}
clear_sheet() {
  local before
  before=$(sheet_shows)
  click_form1 5325 1200 # 全消去
  wait_changed "$before" 30 "$sheet" || fail "全消去 left the sheet as it was"
  wait_idle
}
photos_in() { grep -o '"number"' "$1" | wc -l; }

wait_idle
made=$(sheet_shows)
sheet_file_menu save
answer_file_dialog '組写真を保存' "$out/album"
wait_until 30 test -f "$out/album.talmo" || fail "no album.talmo after the save"
wait_idle
[ "$(photos_in "$out/album.talmo")" -eq 4 ] || fail "album.talmo holds $(photos_in "$out/album.talmo") photos"
alive "$pid" || fail "the program ended after the save"
ok "組写真を保存... through the real dialog wrote album.talmo (the extension added)"

clear_sheet
sheet_file_menu open
answer_file_dialog '組写真を開く' "$out/album.talmo"
wait_until 30 test "$(sheet_shows)" = "$made" || fail "the opened sheet does not show what was saved"
import -window "$sheet" "$shots/sheet-opened.png" 2>/dev/null || true
visible '^メッセージ$' && fail "a message after opening a whole sheet"
ok "after 全消去, 組写真を開く... through the real dialog shows the very sheet that was saved"

# A picture deleted since: one message names it, the rest comes back, its frame keeps its place.
rm "$pics/pillow-hopper.jpg"
clear_sheet
sheet_file_menu open
answer_file_dialog '組写真を開く' "$out/album.talmo"
box=$(wait_window '^メッセージ$') || fail "no message about the deleted picture"
import -window "$box" "$shots/sheet-picture-gone.png" 2>/dev/null || true
answer '^メッセージ$' Return
wait_gone '^メッセージ$' 10 || fail "the message stayed"
wait_idle
alive "$pid" || fail "the program ended after the message"
sheet_file_menu save
answer_file_dialog '組写真を保存' "$out/again.talmo"
wait_until 30 test -f "$out/again.talmo" || fail "no again.talmo"
[ "$(photos_in "$out/again.talmo")" -eq 4 ] || fail "again.talmo holds $(photos_in "$out/again.talmo") photos"
grep -q 'pillow-hopper.jpg' "$out/again.talmo" || fail "the deleted picture's place was lost"
no_sanitizer_report "sheet files"
ok "a deleted picture is named in one message answered by key; saved again, its place is kept"
done_all
