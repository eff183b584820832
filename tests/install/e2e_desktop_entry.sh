#!/usr/bin/env bash
# The installed desktop entry started as a desktop's menu starts it (gio launch reads its Exec=),
# from the home folder, with no settings file there and an empty configuration folder: the
# operation window shows, the program finds its shipped settings beside itself, writes nothing
# into the user's folders, and ends cleanly when its window is closed. The prefix has a blank
# in it, so Exec= must be quoted right.
#   e2e_desktop_entry.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR BUILD_DIR
build=$5
source "$(dirname "$0")/../e2e/lib.sh"

prefix="$work/アプリ 1"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
home=$work/home config=$work/config
mkdir -p "$home" "$config"
errlog=$work/launched.err
(cd "$home" && HOME=$home XDG_CONFIG_HOME=$config exec gio launch "$prefix/share/applications/talmo.desktop" 2>"$errlog") \
  || fail "gio launch: $(cat "$errlog")"
win=$(wait_window '操作メニュ') || fail "no operation window; the program wrote: $(head -c 800 "$errlog")"
pid=$(xdotool getwindowpid "$win") || fail "the operation window names no process"
pids+=("$pid")
[ "$(readlink "/proc/$pid/exe")" = "$prefix/lib/talmo/talmo" ] || fail "the window is not the installed program's"
wait_drawn "$win" || fail "the operation window is not drawn"
wait_idle
import -window "$win" "$shots/desktop-entry.png" 2>/dev/null || true
ok "the desktop entry starts the installed program from the home folder (screenshot $shots/desktop-entry.png)"

"$xclose" "$win"
wait_until 20 not alive "$pid" || fail "closing the operation window did not end the program"
no_sanitizer_report "the program started from its desktop entry"
[ -z "$(find "$home" "$config" -iname 'bsize01.ini')" ] || fail "a settings file was written into the user's folders"
[ -z "$(ls -A "$config")" ] || fail "something was written into the configuration folder: $(ls -A "$config")"
ok "closed, it ended with nothing written into the user's folders"
done_all
