# What the end-to-end scenarios share. Each scenario script (e2e_*.sh) is run by ctest as
#   e2e_NAME.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
# under Xvfb (xvfb.sh: 1024 x 768, no window manager), sources this file, and reports with ok / fail.
set -uo pipefail
talmo=$1 xclose=$2 corpus=$3 shots=$4
work=$(mktemp -d)
# The recovery file and the last sheet of every run of the program here stay inside this scenario.
export XDG_STATE_HOME=$work/state
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
passed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
done_all() { echo "$passed passed, 0 failed"; exit 0; }

# The program's own folder, as installed: the program and its data files.
prog=$work/prog
mkdir -p "$prog" "$shots"
cp "$talmo" "$(dirname "$talmo")"/bsize01.INI "$(dirname "$talmo")"/m*.jpg "$(dirname "$talmo")"/colour-chart.png "$prog/"

# Every wait below polls a condition with a deadline; nothing waits for a fixed time. A loaded
# machine answers late, so the deadlines are generous: they only bound a failure.
wait_until() { # SECONDS COMMAND...: until COMMAND succeeds; fails when SECONDS have passed
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
not() { ! "$@"; }
# xdotool search, asked again when a window went in the middle of it: Xlib then ends xdotool with
# BadWindow, which says nothing about the windows asked for.
search() { # ARGS of xdotool search -> the windows found; fails when there are none
  local out status try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    out=$(xdotool search "$@" 2>"$work/search.err")
    status=$?
    grep -q 'X Error' "$work/search.err" && continue
    [ -n "$out" ] && echo "$out"
    return $status
  done
  return 1
}
visible() { search --onlyvisible --name "$1" >/dev/null; } # NAME-REGEX
alive() { kill -0 "$1" 2>/dev/null; }
wait_window() { # NAME-REGEX -> window id of the newest visible window of that name
  wait_until 60 visible "$1" || return 1
  search --onlyvisible --name "$1" | tail -n1
}
wait_gone() { # NAME-REGEX SECONDS: until no visible window of that name is left
  wait_absent "$2" visible "$1"
}
wait_exit() { # PID SECONDS -> exit status (255 when still running)
  local p=$1
  wait_until "$2" not alive "$p" || return 255
  wait "$p"
}
# Whether window W is still on show.
shown() { search --onlyvisible --name '.*' | grep -qx "$1"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Whether window W has been drawn: more than one colour in it.
drawn() { [ "$(import -window "$1" -format '%k' info: 2>/dev/null)" -gt 1 ] 2>/dev/null; }
wait_drawn() { wait_until "${2:-30}" drawn "$1"; } # WINDOW [SECONDS]

# The processor time a process has used so far, in clock ticks, and whether every thread of it
# sleeps now.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }
all_asleep() { ! cat /proc/"$1"/task/*/stat 2>/dev/null | sed 's/.*) //' | awk '{ print $1 }' | grep -q R; }
_quiet_ticks=-1 _quiet_polls=0
quiet_step() { # PID: true once the process has slept, using no processor time, for a few polls
  local now
  alive "$1" || return 0
  now=$(cpu_ticks "$1")
  if [ "$now" = "$_quiet_ticks" ] && all_asleep "$1"; then
    _quiet_polls=$((_quiet_polls + 1))
  else
    _quiet_polls=0 _quiet_ticks=$now
  fi
  [ "$_quiet_polls" -ge 4 ]
}
_busy_ticks=-1
busy_step() { # PID: true once the process has used processor time since the last poll
  local now
  now=$(cpu_ticks "$1")
  [ "$_busy_ticks" -ge 0 ] && [ "$now" -gt "$_busy_ticks" ] && return 0
  _busy_ticks=$now
  return 1
}
# Until the program has done with what it was given: its event loop waits, every thread sleeps.
wait_idle() { # [PID] [SECONDS]
  _quiet_ticks=-1 _quiet_polls=0
  wait_until "${2:-120}" quiet_step "${1:-$pid}" || fail "the program stayed busy"
}

# A capture of a window or of a rectangle of it (X Y W H, window pixels), as a checksum.
capture() { # WINDOW [X Y W H]
  local crop=()
  [ $# -ge 5 ] && crop=(-crop "$4x$5+$2+$3" +repage)
  import -window "$1" "${crop[@]}" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
# Until the window (or its rectangle) shows something else than the capture BEFORE.
differs() { [ "$(capture "${@:2}")" != "$1" ]; }
wait_changed() { # BEFORE SECONDS WINDOW [X Y W H]
  local before=$1 s=$2
  shift 2
  wait_until "$s" differs "$before" "$@"
}
# Until a rectangle of a window is about R G B (see colour_near).
colour_is() { colour_near "$(mean_colour "$1" "$2" "$3" "$4" "$5")" "$6" "$7" "$8"; }
wait_colour() { # WINDOW X Y W H R G B [SECONDS]
  wait_until "${9:-30}" colour_is "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8"
}
# A window of the program shown after the list of windows BEFORE was taken (a menu, a popup).
program_windows() { search --onlyvisible --pid "$pid" | sort; }
new_window() { # BEFORE-LIST -> the window shown since
  local w
  w=$(comm -13 <(echo "$1") <(program_windows) | tail -n1)
  [ -n "$w" ] && echo "$w"
}
wait_new_window() { # BEFORE-LIST -> its id, once shown and drawn
  local w
  wait_until 30 new_window "$1" >/dev/null || return 1
  w=$(new_window "$1")
  wait_drawn "$w" || return 1
  echo "$w"
}
# Gives window W the keyboard and waits until it has it. Without a window manager nothing else
# does: a click neither raises a window nor focuses it.
focus_window() { # WINDOW
  xdotool windowfocus --sync "$1" 2>/dev/null
  wait_until 10 has_focus "$1"
}
# Keys to a dialog until it goes: a key sent while the window is still taking the focus is lost,
# so it is sent again, but only while that very window is still on show (a key meant for it must
# never reach the window that comes after it).
keys_until_gone() { # WINDOW-ID NAME-REGEX TEXT-TO-TYPE-OR-EMPTY KEY (NAME-REGEX: for the reader)
  local w=$1 text=$3 key=$4 try
  wait_drawn "$w" 30
  for try in 1 2 3 4; do
    gone_for_good "$w" && return 0
    focus_window "$w"
    if [ -n "$text" ]; then xdotool key ctrl+a; xdotool type --delay 20 "$text"; fi
    xdotool key "$key"
    wait_window_gone "$w" 15 && return 0
  done
  return 1
}
# A window manager takes a window off the screen for a moment while it frames it: a window has
# gone only once it stays off for a few polls in a row.
_absent_polls=0
absent_step() { # COMMAND...: true once COMMAND has failed on three polls in a row
  if "$@"; then
    _absent_polls=0
    return 1
  fi
  _absent_polls=$((_absent_polls + 1))
  [ "$_absent_polls" -ge 3 ]
}
wait_absent() { # SECONDS COMMAND...
  _absent_polls=0
  wait_until "$1" absent_step "${@:2}"
}
wait_window_gone() { wait_absent "$2" shown "$1"; } # WINDOW SECONDS
gone_for_good() { not shown "$1" && wait_window_gone "$1" 1; } # WINDOW
# Answers the newest message box titled TITLE-REGEX with a key (Return = OK, Escape = Cancel).
answer() { # TITLE-REGEX KEY
  local box
  box=$(wait_window "$1") || fail "no message box titled $1"
  keys_until_gone "$box" "$1" "" "$2" || fail "the message box titled $1 did not take $2"
}
# Starts TALMO from its own folder showing FOLDER; sets pid, win (the operation window), menu
# (the height of its menu rows: client coordinates of a control are its twips / 15, plus menu
# down) and errlog (what it wrote on standard error).
runs=0
start_talmo() { # FOLDER
  local folder=$1
  runs=$((runs + 1))
  errlog=$work/talmo$runs.err
  (cd "$prog" && exec ./talmo "$folder" 2>"$errlog") &
  pid=$!; pids+=("$pid")
  win=$(wait_window '操作メニュ') || fail "no operation window; the program wrote: $(head -c 800 "$errlog")"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  menu=$((HEIGHT - 479)) # the client area is 7185 twips high below the menu rows
  wait_drawn "$win" || fail "the operation window is not drawn"
  wait_idle
}
# Opens the operation window's menu number N (0 ファイル, 1 見出し, 2 サイズ on the first row;
# 3 スライドショー, 4 オプション on the second) and waits until it shows; sets popup, its window.
# The menu is reached by keys, so its first item is active: Down K times goes to item K.
open_menu() { # N
  local row=$(($1 >= 3 ? 1 : 0)) right=$(($1 >= 3 ? $1 - 3 : $1)) i
  xdotool windowraise "$win" 2>/dev/null
  focus_window "$win" || fail "the operation window does not take the keyboard"
  # The row's first title begins at its left end; the others are reached by keys from it (the
  # first too, there and back, so that every menu opens the same way).
  popup_by xdotool mousemove --window "$win" $((menu / 2)) $((menu * (2 * row + 1) / 4)) click 1
  if [ "$right" -eq 0 ]; then
    popup_by xdotool key Right
    popup_by xdotool key Left
  fi
  for ((i = 0; i < right; i++)); do popup_by xdotool key Right; done
}
# Runs COMMAND and waits for the popup (a menu, a submenu) it shows; sets popup.
popup_by() { # COMMAND...
  local before
  before=$(program_windows)
  "$@"
  popup=$(wait_new_window "$before") || fail "no menu shown by $*"
}
# Keys to the open menu's items, the last of which picks one: until the menus are gone.
menu_keys() { # KEY...
  xdotool key "$@"
  wait_window_gone "$popup" 15 || fail "the menu stayed after $*"
}
# Selects every picture of the file list and presses 一覧表示決定: the build starts.
start_build() {
  click_form1 600 3450; xdotool key ctrl+a
  click_form1 2280 3060
}
# Every picture of the file list onto the sheet (一覧表示決定), until the build is done; sets
# sheet (the sheet window).
build_all() {
  start_build
  sheet=$(wait_window '組写真') || fail "no sheet window after the build"
  wait_drawn "$sheet" || fail "the sheet window is not drawn"
  wait_idle
}
# Starts TALMO on 200 photos, closes the sheet window by its close box in the middle of the
# build, and checks the program ended cleanly (status 0, nothing from the sanitizers).
close_sheet_during_long_build() {
  local many=$work/many
  mkdir -p "$many"
  convert -size 1600x1200 plasma:fractal -seed 7 "$many/0.jpg" 2>/dev/null || convert -size 1600x1200 xc:gray "$many/0.jpg"
  for i in $(seq 1 199); do cp "$many/0.jpg" "$many/$(printf 'p%03d' "$i").jpg"; done
  start_talmo "$many"
  start_build
  sheet=$(wait_window '組写真') || fail "no sheet window during the long build"
  # In the middle of the build: the sheet shows photos and the program is still at work.
  wait_drawn "$sheet" 60 || fail "the long build shows no photo"
  _busy_ticks=-1
  wait_until 60 busy_step "$pid" || fail "the program is not at work on the long build"
  "$xclose" "$sheet"
  local status
  wait_exit "$pid" 30; status=$?
  [ "$status" -eq 0 ] || fail "closing the sheet window during a build: status $status"
  no_sanitizer_report "closing the sheet window during a build"
}
# Fails when the sanitizers reported anything in errlog.
no_sanitizer_report() {
  if grep -q -E 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$errlog"; then
    sed -n '1,40p' "$errlog"
    fail "sanitizer report: $*"
  fi
}
# オプション > 詳細設定, then its "値保存" (Command3).
press_save_settings() {
  open_menu 4          # "オプション "
  menu_keys Up Return  # its last item, 詳細設定
  local settings
  settings=$(wait_window '^詳細設定$') || fail "no settings window"
  wait_drawn "$settings" || fail "the settings window is not drawn"
  click_twips "$settings" 0 1815 3900 # 値保存
}
# ファイル > 保存（組写真Bmp形式）: the third item of the menu (the separators are passed over).
save_bmp() {
  open_menu 0
  menu_keys Down Down Return
}
# Types NAME into the save-name window and presses its OK; optionally a shot of the window first.
type_save_name() { # NAME [SHOT.png]
  local name
  name=$(wait_window '保存ファイル名入力') || fail "no save-name window"
  wait_drawn "$name" || fail "the save-name window is not drawn"
  # The name box (Text1 at 0, 2190 twips) and OK (Command1 at 3240, 2100).
  click_twips "$name" 0 1500 2325
  xdotool type --delay 30 "$1"
  wait_idle
  if [ -n "${2:-}" ]; then import -window "$name" "$2" 2>/dev/null || true; fi
  click_twips "$name" 0 3450 2280
  wait_gone '保存ファイル名入力' 20 || fail "the save-name window stayed after OK"
}
# Answers a save's folder browser with FOLDER, then its save-name window with NAME and OK, by keys
# and clicks as a user does; SHOT, when given, is a screenshot of the name window.
save_as() { # FOLDER NAME [SHOT]
  local browser
  browser=$(wait_window '保存したいホルダーを選択してください。') || fail "no folder browser"
  keys_until_gone "$browser" '保存したいホルダー' "$1" Return || fail "the folder browser did not take the folder"
  type_save_name "$2" "${3:-}"
}
# Clicks a point of the operation window's client area given in twips.
click_form1() { # X_TWIPS Y_TWIPS [BUTTON]
  click_twips "$win" "$menu" "$@"
}
# Clicks a point of a window's client area given in twips (15 to the pixel), TOP pixels below
# the window's top (its menu rows); the window is raised and given the keyboard first, which
# without a window manager a click does not do.
click_twips() { # WINDOW TOP X_TWIPS Y_TWIPS [BUTTON]
  xdotool windowraise "$1" 2>/dev/null
  focus_window "$1" || fail "window $1 does not take the keyboard"
  xdotool mousemove --window "$1" $(($3 / 15)) $(($2 + $4 / 15)) click "${5:-1}"
}
# Mean colour (0..255 a channel, "R G B") of a rectangle of a window, in window pixels.
mean_colour() { # WINDOW X Y W H
  import -window "$1" -crop "$4x$5+$2+$3" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info: 2>/dev/null
}
# Whether "R G B" lies within 24 of the expected R G B in every channel.
colour_near() { # "R G B" R G B
  local r g b
  read -r r g b <<<"$1"
  [ -n "$b" ] && [ $((r > $2 ? r - $2 : $2 - r)) -le 24 ] && [ $((g > $3 ? g - $3 : $3 - g)) -le 24 ] &&
    [ $((b > $4 ? b - $4 : $4 - b)) -le 24 ]
}
# Pictures of the corpus copied into a folder of their own.
copy_pictures() { # DEST FILE...
  local dest=$1; shift
  mkdir -p "$dest"
  for f in "$@"; do [ -f "$corpus/$f" ] && cp "$corpus/$f" "$dest/"; done
}
