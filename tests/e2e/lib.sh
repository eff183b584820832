# What the end-to-end scenarios share. Each scenario script (e2e_*.sh) is run by ctest as
#   e2e_NAME.sh TALMO XCLOSE CORPUS_DIR SCREENSHOT_DIR
# under Xvfb (1024 x 768, no window manager), sources this file, and reports with ok / fail.
set -uo pipefail
talmo=$1 xclose=$2 corpus=$3 shots=$4
work=$(mktemp -d)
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

wait_window() { # NAME-REGEX -> window id of the newest visible window of that name
  local id
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | tail -n1) || return 1
  [ -n "$id" ] || return 1
  echo "$id"
}
wait_gone() { # NAME-REGEX SECONDS: until no visible window of that name is left
  local n=$(($2 * 10))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && [ $n -gt 0 ]; do sleep 0.1; n=$((n - 1)); done
  [ $n -gt 0 ]
}
wait_exit() { # PID SECONDS -> exit status (255 when still running)
  local pid=$1 n=$(($2 * 10))
  while kill -0 "$pid" 2>/dev/null && [ $n -gt 0 ]; do sleep 0.1; n=$((n - 1)); done
  kill -0 "$pid" 2>/dev/null && return 255
  wait "$pid"
}
alive() { kill -0 "$1" 2>/dev/null; }
# Whether window W is still on show.
shown() { xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1"; }
# Keys to a dialog until it goes: a key sent while the window is still taking the focus is lost,
# so it is sent again, but only while that very window is still on show (a key meant for it must
# never reach the window that comes after it).
keys_until_gone() { # WINDOW-ID NAME-REGEX TEXT-TO-TYPE-OR-EMPTY KEY (NAME-REGEX: for the reader)
  local w=$1 text=$3 key=$4 try
  for try in 1 2 3 4; do
    shown "$w" || return 0
    xdotool windowfocus --sync "$w" 2>/dev/null; sleep 0.5
    shown "$w" || return 0
    if [ -n "$text" ]; then xdotool key ctrl+a; xdotool type --delay 20 "$text"; sleep 0.3; fi
    xdotool key "$key"
    local n=80
    while shown "$w" && [ $n -gt 0 ]; do sleep 0.1; n=$((n - 1)); done
    shown "$w" || return 0
  done
  return 1
}
# Answers the newest message box titled TITLE-REGEX with a key (Return = OK, Escape = Cancel).
answer() { # TITLE-REGEX KEY
  local box
  box=$(wait_window "$1") || fail "no message box titled $1"
  sleep 0.3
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
  win=$(wait_window '操作メニュ') || fail "no operation window"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  menu=$((HEIGHT - 479)) # the client area is 7185 twips high below the menu rows
  sleep 1
}
# Every picture of the file list onto the sheet (一覧表示決定); sets sheet (the sheet window).
build_all() {
  click_form1 600 3450; xdotool key ctrl+a; sleep 0.2
  click_form1 2280 3060
  sheet=$(wait_window '組写真') || fail "no sheet window after the build"
  sleep 3
}
# Starts TALMO on 200 photos, closes the sheet window by its close box in the middle of the
# build, and checks the program ended cleanly (status 0, nothing from the sanitizers).
close_sheet_during_long_build() {
  local many=$work/many
  mkdir -p "$many"
  convert -size 1600x1200 plasma:fractal -seed 7 "$many/0.jpg" 2>/dev/null || convert -size 1600x1200 xc:gray "$many/0.jpg"
  for i in $(seq 1 199); do cp "$many/0.jpg" "$many/$(printf 'p%03d' "$i").jpg"; done
  start_talmo "$many"
  click_form1 600 3450; xdotool key ctrl+a; sleep 0.2
  click_form1 2280 3060
  sheet=$(wait_window '組写真') || fail "no sheet window during the long build"
  sleep 1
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
  xdotool mousemove --window "$win" 233 27 click 1; sleep 0.8 # "オプション "
  xdotool key Up Return                                       # its last item, 詳細設定
  local settings
  settings=$(wait_window '^詳細設定$') || fail "no settings window"
  sleep 0.5
  xdotool mousemove --window "$settings" 121 260 click 1 # 値保存
}
# ファイル > 保存（組写真Bmp形式）: the menu opens under its title; the item is the third row of it.
save_bmp() {
  # No window manager: the sheet window stays over the operation window until it is raised.
  xdotool windowraise "$win"; sleep 0.3
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
  xdotool mousemove --window "$win" 25 9 click 1; sleep 0.7
  xdotool mousemove --window "$win" 100 77 click 1; sleep 0.5
}
# Types NAME into the save-name window and presses its OK; optionally a shot of the window first.
type_save_name() { # NAME [SHOT.png]
  local name
  name=$(wait_window '保存ファイル名入力') || fail "no save-name window"
  sleep 1
  xdotool windowfocus --sync "$name" 2>/dev/null
  # The name box (Text1 at 0, 2190 twips) and OK (Command1 at 3240, 2100).
  xdotool mousemove --window "$name" 100 155 click 1; sleep 0.5
  xdotool type --delay 30 "$1"; sleep 0.5
  [ -n "${2:-}" ] && { import -window "$name" "$2" 2>/dev/null || true; }
  xdotool mousemove --window "$name" 230 152 click 1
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
  # Without a window manager a click neither raises the window nor gives it the keyboard.
  xdotool windowraise "$win" 2>/dev/null
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool mousemove --window "$win" $(($1 / 15)) $((menu + $2 / 15)) click "${3:-1}"
  sleep 0.3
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
