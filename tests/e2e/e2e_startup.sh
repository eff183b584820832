#!/usr/bin/env bash
# TALMO itself under Xvfb (no window manager): the start-up failure, a sheet built by mouse and
# keys, and the end by closing the operation window.
#   e2e_startup.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

# 1. No bsize01.INI anywhere (not where it starts, not in the user's configuration folder, not
#    beside the program): the message naming those places, no operation window, and a clean end.
mkdir "$work/empty" "$work/bare" "$work/config"
cp "$prog/talmo" "$work/bare/"
(cd "$work/empty" && XDG_CONFIG_HOME=$work/config exec "$work/bare/talmo" 2>"$work/bare.err") &
pid=$!; pids+=("$pid")
box=$(wait_window '^TALMO$') || fail "no message box at a failed start"
import -window "$box" "$shots/no-settings.png" 2>/dev/null || true
visible '操作メニュ' && fail "the operation window appeared"
keys_until_gone "$box" '^TALMO$' "" Return || fail "the message at a failed start did not take Return"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 1 ] || fail "start-up without settings ended with status $status: $(cat "$work/bare.err")"
grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error' "$work/bare.err" && fail "$(cat "$work/bare.err")"
[ -z "$(ls -A "$work/config")" ] || fail "something was written into the configuration folder"
ok "with no settings file anywhere the program ends after its message (screenshot $shots/no-settings.png)"

# 2. A normal start from the program's folder, with a folder of pictures to show.
pics=$work/pics
mkdir "$pics"
for f in jpeg/good/mate-FreshFlower.jpg jpeg/good/mate-LadyBird.jpg jpeg/good/pillow-hopper.jpg \
         jpeg/good/ljt-testorig.jpg jpeg/good/pillow-hopper_orientation_6.jpg bmp/good/bmpsuite-pal8.bmp \
         bmp/good/bmpsuite-rgb24.bmp ico/good/dotnet-256x256_seven_entries_multiple_bits.ico \
         gif/good/imagemagick-model.gif gif/good/giflib-fire.gif wmf/good/libwmf-2doorvan.wmf \
         wmf/good/imagemagick-clock.wmf; do
  [ -f "$corpus/$f" ] && cp "$corpus/$f" "$pics/"
done
start_talmo "$pics"
name=$(xdotool getwindowname "$win")
[ "$name" = "操作メニュ           TALMO     " ] || fail "operation window titled '$name'"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -eq 10 ] && [ "$Y" -eq 41 ] || fail "operation window at $X,$Y"
ok "the operation window shows, titled and placed as designed"
# Every picture in the file list, file-name headings, size 2000x1500, pattern 12, then 一覧表示決定.
import -window "$win" "$shots/operation-window.png" || fail "no screenshot of the operation window"
click_form1 600 3450; xdotool key ctrl+a
open_menu 1; menu_keys Down Return      # "  見出し" -> "ファイル名"
open_menu 2; menu_keys Return           # "  サイズ" -> "2000x1500"
click_form1 1200 6270                   # the pattern box
for i in $(seq 12); do xdotool key Down; done
click_form1 2250 3060                   # 一覧表示決定
sheet=$(wait_window '組写真') || fail "no sheet window after the build"
wait_drawn "$sheet" || fail "the sheet window is not drawn"
wait_idle
import -window root "$shots/sheet.png" || fail "no screenshot"
ok "a sheet of $(ls "$pics" | wc -l) pictures was built (screenshot $shots/sheet.png)"

# 3. Closing the operation window ends the program.
"$xclose" "$win"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
ok "closing the operation window ends the program"
done_all
