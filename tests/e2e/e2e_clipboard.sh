#!/usr/bin/env bash
# A file copied in a file manager comes into the single view by
# "クリップボードから一枚画像フォームへ取込み": a HEIC photo is shown; a copied file that is no
# picture is named in a message answered by a key, and the program and the single view stay.
source "$(dirname "$0")/lib.sh"

owner=$(dirname "$xclose")/clipboard_owner
formats=$(cd "$(dirname "$0")/../picture/formats" && pwd)
pics=$work/pics
mkdir -p "$pics"
convert -size 640x480 xc:'rgb(40,200,40)' "$pics/p1.jpg"
echo "not a picture" >"$pics/壊れた.heic"

# Puts FILE on the clipboard, as a file manager's copy does, until the next call.
owner_pid=
copy_file() { # FILE
  [ -n "$owner_pid" ] && kill "$owner_pid" 2>/dev/null
  : >"$work/owner.out"
  "$owner" "$1" >"$work/owner.out" 2>/dev/null &
  owner_pid=$!; pids+=("$owner_pid")
  wait_until 30 grep -q owned "$work/owner.out" || fail "the clipboard was not taken for $1"
}
paste_into_single_view() {
  open_menu 0
  menu_keys Down Down Down Down Return
}

start_talmo "$pics"
copy_file "$formats/photo.heic"
paste_into_single_view
view=$(wait_window '１画像拡大表示') || fail "no single-image window after pasting a HEIC file"
wait_drawn "$view" || fail "the single-image window is not drawn"
wait_idle
before=$(capture "$view")
ok "a copied HEIC file shows in the single view"

copy_file "$pics/壊れた.heic"
paste_into_single_view
answer '^メッセージ$' Return
wait_idle
alive "$pid" || fail "the program ended after the message about the copied file"
view=$(wait_window '１画像拡大表示') || fail "the single view went after the message"
# Raised over the operation window again, it shows what it showed before.
unchanged() { [ "$(capture "$view")" = "$before" ]; }
xdotool windowraise "$view"
wait_until 15 unchanged || fail "the single view changed after a copied file that is no picture"
ok "a copied file that is no picture: one message answered by a key, the program and the single view stay"

"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window after the clipboard imports"
no_sanitizer_report "the clipboard imports"
done_all
