#!/usr/bin/env bash
# Crash recovery on the real program under Xvfb: a sheet built and edited, the program killed with
# kill -9 once its recovery file has caught up; started again, it asks whether to restore, and the
# answer by key brings back the very sheet, which undo and redo then step through by keys.
#   e2e_recovery.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

state=$XDG_STATE_HOME/talmo
pics=$work/pics
mkdir -p "$pics"
convert -size 640x480 xc:'#e01010' "$pics/a.jpg"
convert -size 640x480 xc:'#10c010' "$pics/b.jpg"
convert -size 640x480 xc:'#1010e0' "$pics/c.jpg"

recovery_files() { ls "$state"/recovery-*.talmo 2>/dev/null; }
has_recovery() { [ -n "$(recovery_files)" ]; }
file_sum() { md5sum <"$(recovery_files | head -n1)" 2>/dev/null | cut -d' ' -f1; }
file_changed() { [ "$(file_sum)" != "$1" ]; } # SUM-BEFORE
# The sheet window in front of the operation window, as its capture must see it.
sheet_in_front() { xdotool windowraise "$sheet" 2>/dev/null; wait_idle; }

start_talmo "$pics"
build_all
wait_until 30 has_recovery || fail "no recovery file after the build"
wait_idle
built=$(file_sum)

# A move: photo 1 (210, 720 twips on the sheet, 120 below the window's top) double-clicked, then
# 右移動 three times.
eval "$(xdotool getwindowgeometry --shell "$sheet")"
xdotool mousemove $((X + 14 + 160)) $((Y + 56 + 120)) click --repeat 2 --delay 80 1
wait_idle
for i in 1 2 3; do click_form1 5340 5340; wait_idle; done
# The file written after the last of the three moves: photo 1 at 210 + 3 x 50 twips. (A file
# written after the first move alone would restore a different sheet.)
moved_thrice() { grep -q '"left":360,"naturalTwips":{[^}]*},"number":1,' "$(recovery_files | head -n1)" 2>/dev/null; }
wait_until 30 file_changed "$built" || fail "the recovery file did not follow the move"
wait_until 30 moved_thrice || fail "the recovery file did not follow the third move"
wait_idle
sheet_in_front
import -window "$sheet" "$shots/recovery-before-kill.png" 2>/dev/null
before=$(capture "$sheet")
left=$(recovery_files)
ok "the recovery file follows the sheet"

kill -9 "$pid"
wait_until 10 not alive "$pid" || fail "the program outlived kill -9"
[ -f "$left" ] || fail "the recovery file went with the killed program"

# Started again: the question, answered Yes by Return (its default button).
start_talmo "$pics"
box=$(wait_window '^メッセージ$') || fail "no question about the sheet left behind"
import -window "$box" "$shots/recovery-question.png" 2>/dev/null
keys_until_gone "$box" 'メッセージ' "" Return || fail "the question did not take Return"
sheet=$(wait_window '組写真') || fail "no sheet window after restoring"
wait_drawn "$sheet" || fail "the restored sheet is not drawn"
wait_idle
sheet_in_front
import -window "$sheet" "$shots/recovery-restored.png" 2>/dev/null
[ "$(capture "$sheet")" = "$before" ] || fail "the restored sheet differs from the one before the kill"
[ -f "$left" ] && fail "the file left behind is still there"
[ "$(recovery_files | wc -l)" -le 1 ] || fail "more than one recovery file: $(recovery_files)"
alive "$pid" || fail "the program ended"
ok "restored after kill -9: the sheet's pixels are those before the kill"

# Ctrl+Z in the operation window takes the restore back (an empty sheet), Ctrl+Y brings it again.
focus_window "$win" || fail "the operation window does not take the keyboard"
xdotool key ctrl+z
wait_idle
sheet_in_front
[ "$(capture "$sheet")" != "$before" ] || fail "Ctrl+Z did not take the restore back"
focus_window "$win" || fail "the operation window does not take the keyboard"
xdotool key ctrl+y
wait_idle
sheet_in_front
[ "$(capture "$sheet")" = "$before" ] || fail "Ctrl+Y did not bring the sheet back"
ok "Ctrl+Z and Ctrl+Y undo and redo"

# A normal end: the sheet is the last sheet, no recovery file is left, nothing is asked next time.
"$xclose" "$win"
status=0
wait_exit "$pid" 30 || status=$?
[ "$status" -eq 0 ] || fail "closing the operation window: status $status"
no_sanitizer_report "the run after the restore"
[ -f "$state/last.talmo" ] || fail "no last sheet after a normal end"
has_recovery && fail "a recovery file is left after a normal end: $(recovery_files)"
start_talmo "$pics"
visible '^メッセージ$' && fail "a question after a normal end"
"$xclose" "$win"
wait_exit "$pid" 30 >/dev/null
ok "a normal end keeps the last sheet and leaves nothing to restore"
done_all
