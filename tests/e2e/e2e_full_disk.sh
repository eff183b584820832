#!/usr/bin/env bash
# Writes onto a full disk under Xvfb with the real dialogs: "値保存" with the program's own folder
# on a full file system, and a sheet saved as BMP into a full folder. Each time the message is
# answered by a key, TALMO goes on, and the file that was there is as it was, with nothing
# half-written beside it. The full disks are small tmpfs mounts (only where mounting is allowed).
#   e2e_full_disk.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
source "$(dirname "$0")/lib.sh"

mounts=()
unmount_all() { for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done; }
trap 'unmount_all; cleanup' EXIT
# A tmpfs of KB kilobytes on DIR, holding what FROM holds; false where mounting is not allowed.
small_disk() { # DIR KB [FROM]
  mkdir -p "$1"
  mount -t tmpfs -o size="$2"k tmpfs "$1" 2>/dev/null || return 1
  mounts+=("$1")
  [ -z "${3:-}" ] || cp -a "$3"/. "$1"/
}
fill() { dd if=/dev/zero of="$1/.filler" bs=4k 2>/dev/null; true; }
# Files left beside the ones meant: TALMO's temporary files are hidden and named after the target.
leftovers() { ls -A "$1" | grep -v -x -e .filler -e "$2"; }

if ! small_disk "$work/probe" 64; then
  echo "skipped: a tmpfs can't be mounted here (a full disk needs the right to mount)"
  done_all
fi

pics=$work/pics
copy_pictures "$pics" jpeg/good/mate-FreshFlower.jpg jpeg/good/pillow-hopper.jpg gif/good/imagemagick-model.gif

# 1. 値保存 with the program's folder on a full disk.
full_prog=$work/fullprog
small_disk "$full_prog" $(( $(du -sk "$prog" | cut -f1) + 256 )) "$prog" || fail "no tmpfs for the program"
settings_sum=$(md5sum <"$full_prog/bsize01.INI")
normal_prog=$prog prog=$full_prog
start_talmo "$pics"
fill "$prog"
press_save_settings
box=$(wait_window '^メッセージ$') || fail "no message after 値保存 on a full disk"
import -window "$box" "$shots/full-disk-settings.png" 2>/dev/null || true
answer '^メッセージ$' Return
alive "$pid" || fail "the program ended after the message"
[ "$(md5sum <"$prog/bsize01.INI")" = "$settings_sum" ] || fail "the settings file changed: $(od -c "$prog/bsize01.INI" | head -3)"
[ -z "$(leftovers "$prog" bsize01.INI | grep -i bsize)" ] || fail "left beside the settings file: $(leftovers "$prog" bsize01.INI)"
ok "値保存 on a full disk shows a message; TALMO still runs and bsize01.INI is as it was"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"
no_sanitizer_report "値保存 on a full disk"
# The next start reads the file as it was.
rm -f "$prog/.filler"
start_talmo "$pics"
xdotool search --onlyvisible --name '^TALMO$' >/dev/null 2>&1 && fail "the next start showed a message"
alive "$pid" || fail "the next start ended"
ok "the next start reads the settings file"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"
prog=$normal_prog

# 2. A sheet saved as BMP into a full folder, over an older picture of that name.
out=$work/fullout
small_disk "$out" 512 || fail "no tmpfs for the save"
convert -size 40x30 xc:orange "$out/gazou7.bmp"
old_sum=$(md5sum <"$out/gazou7.bmp")
fill "$out"
start_talmo "$pics"
build_all
save_bmp
answer 'BMP形式保存' Return
browser=$(wait_window '保存したいホルダーを選択してください。') || fail "no folder browser"
keys_until_gone "$browser" '保存したいホルダー' "$out" Return || fail "the folder browser did not take the folder"
type_save_name gazou7
answer '^確認$' Return # the name is taken: overwrite
box=$(wait_window '^メッセージ$') || fail "no message after a save onto a full disk"
import -window "$box" "$shots/full-disk-save.png" 2>/dev/null || true
answer '^メッセージ$' Return
alive "$pid" || fail "the program ended after the message"
xdotool search --onlyvisible --name '組写真' >/dev/null || fail "the sheet window is gone"
[ "$(md5sum <"$out/gazou7.bmp")" = "$old_sum" ] || fail "the old gazou7.bmp changed"
[ -z "$(leftovers "$out" gazou7.bmp)" ] || fail "left in the folder: $(leftovers "$out" gazou7.bmp)"
ok "a BMP save onto a full disk shows a message; TALMO still runs and the old gazou7.bmp is as it was"
"$xclose" "$win"
wait_exit "$pid" 20 || fail "closing the operation window: status $?"
no_sanitizer_report "a save onto a full disk"
done_all
