#!/usr/bin/env bash
# TALMO itself under Xvfb (no window manager): a folder that has gone from the folder list is
# refused with a message answered by a key, and the program goes on with its lists; a folder
# chosen in the browser that may not be read likewise (as a user the folder's mode can stop);
# "値保存" with a label holding a double quote, and the next start reads the file it wrote.
#   e2e_shell.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

# The settings file with labels the program only keeps: a double quote, bytes cp932 can't map.
{ printf '%s' '上"余白；720' | iconv -f UTF-8 -t CP932; printf '\r\n\x81\x20\x81\x47120\r\n'
  printf '%s\r\n' '縦間隔；350' '横位置；0' '高"位置"；-280' | iconv -f UTF-8 -t CP932; } > "$prog/bsize01.INI"
first_label=$(head -c 10 "$prog/bsize01.INI" | od -An -tx1 | tr -d ' \n')

pics=$work/pics
copy_pictures "$pics" jpeg/good/pillow-hopper.jpg jpeg/good/ljt-testorig.jpg gif/good/giflib-fire.gif
mkdir "$pics/gone"

# 1. The folder list: a subfolder deleted behind the program's back, then opened with Enter.
start_talmo "$pics"
click_form1 600 660 # the root, first in the folder list
rmdir "$pics/gone"
xdotool key End Return
box=$(wait_window 'メッセージ') || fail "no message for the deleted folder"
wait_drawn "$box"
import -window root "$shots/shell-folder-gone.png"
answer 'メッセージ' Return
alive "$pid" || fail "the program ended at the message"
visible 'メッセージ' && fail "the message is still up"
# The folder list highlights the folder whose files are listed, not the one refused: rows of 18
# pixels from the list's top (540 twips), the folder shown one row below each folder above it.
row_colour() { mean_colour "$win" 150 $((menu + 36 + 18 * $1 + 4)) 40 10; }
row=$(printf '%s' "$pics" | tr -cd / | wc -c)
colour_near "$(row_colour "$row")" 48 140 198 || fail "the folder shown is not highlighted: $(row_colour "$row")"
colour_near "$(row_colour $((row + 1)))" 255 255 255 || fail "the refused folder stays highlighted"
build_all
alive "$pid" || fail "the program ended in the build"
ok "a deleted folder opened in the folder list is refused with a message; the highlight goes back to the folder shown, whose pictures build"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"

# 2. The folder browser: a folder this user may not read (only where mode 000 stops the user).
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/locked"; chmod 000 "$work/locked"
  start_talmo "$pics"
  click_form1 1875 270 # フォルダー呼出
  browser=$(wait_window '表示したい画像') || fail "no folder browser"
  keys_until_gone "$browser" '表示したい画像' "$work/locked" Return || fail "the folder browser did not take the folder"
  answer 'メッセージ' Return
  alive "$pid" || fail "the program ended at the message"
  build_all
  ok "an unreadable folder chosen in the browser is refused with a message; the lists stay"
  "$xclose" "$win"
  wait_exit "$pid" 20 || fail "closing the operation window: status $?"
  chmod 755 "$work/locked"
else
  echo "skipped: the browser with an unreadable folder (mode 000 does not stop the superuser)"
fi

# 3. 値保存 with those labels, then the program started again reads what it wrote.
start_talmo "$pics"
open_menu 4          # "オプション "
menu_keys Up Return  # its last item, 詳細設定
settings=$(wait_window '^詳細設定$') || fail "no settings window"
wait_drawn "$settings" || fail "the settings window is not drawn"
written=$(stat -c %y "$prog/bsize01.INI")
click_twips "$settings" 0 1815 3900 # 値保存
wait_until 30 eval '[ "$(stat -c %y "$prog/bsize01.INI")" != "$written" ]' || fail "the settings file was not written"
wait_idle
import -window root "$shots/shell-settings.png"
grep -q $'\r\n$' "$prog/bsize01.INI" || fail "the settings file was not written"
[ "$(head -c 10 "$prog/bsize01.INI" | od -An -tx1 | tr -d ' \n')" = "$first_label" ] ||
  fail "the label with a double quote was not written back as it was: $(head -c 40 "$prog/bsize01.INI" | od -An -tx1)"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"
start_talmo "$pics"
visible '^TALMO$' && fail "the second start showed a message"
alive "$pid" || fail "the second start ended"
ok "値保存 writes labels with a double quote so that the next start reads them"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"
done_all
