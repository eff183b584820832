#!/usr/bin/env bash
# The same faults tried with a window manager running (openbox): a broken picture's message, a
# PREVIEW build of three pictures, and the sheet window closed by its close box in the middle of
# a long build. The program survives its messages and ends cleanly, under the sanitizers.
source "$(dirname "$0")/lib.sh"

command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; done_all; }
openbox >/dev/null 2>&1 &
pids+=("$!")
# Managing the screen once it has made its own windows, which it does after taking the screen.
openbox_up() { search --class OPENBOX_FOCUS_CYCLE_POPUP >/dev/null; }
wait_until 30 openbox_up || fail "openbox did not start"

pics=$work/pics
mkdir -p "$pics"
for i in 1 2 3; do convert -size 640x480 xc:"rgb($((i * 60)),90,120)" "$pics/p$i.jpg"; done
echo "not a picture" >"$pics/bad.jpg"

start_talmo "$pics"
start_build
answer '^メッセージ$' Return
sheet=$(wait_window '組写真') || fail "no sheet window"
wait_idle
alive "$pid" || fail "the program ended after the broken-picture message"
ok "with a window manager: the broken picture's message answered, the program runs on"

click_form1 400 3150                 # 表示確認
click_form1 600 3450                 # bad.jpg ...
xdotool key Down shift+End # ... then p1 to p3
click_form1 2280 3060
for i in 1 2 3; do answer '^PREVIEW$' Return; done
wait_idle
alive "$pid" || fail "the program ended during the PREVIEW build"
ok "with a window manager: three PREVIEW questions answered, the program runs on"
"$xclose" "$sheet"
wait_exit "$pid" 20; status=$?
[ "$status" -eq 0 ] || fail "closing the sheet window: status $status"
no_sanitizer_report "the message and PREVIEW run with a window manager"

close_sheet_during_long_build
ok "with a window manager: the sheet window closed during a 200-photo build ends the program cleanly"
done_all
