#!/usr/bin/env bash
# Runs a command on an X server of its own (1024 x 768, 24 bits; TALMO_XVFB_SCREEN gives another,
# e.g. 1920x1080x24), so that scenarios run side by side, here or from another build tree. Each server is started on a display number of its own
# choosing: Xvfb takes the number's lock file before anything else and ends at once when another
# server holds it (then the next number is tried), and says when it takes connections by writing
# the number to a pipe. (xvfb-run -a can start two servers on one number; Xvfb left to choose a
# number itself removes the socket of a server already running on a number it tries.)
#   xvfb.sh COMMAND...
set -u
start_server() { # DISPLAY-NUMBER: sets server (its pid) once it takes connections, or fails
  local fifo answer=""
  fifo=$(mktemp -u)
  mkfifo "$fifo" || return 1
  # -noreset: a server resetting as its last client leaves refuses the next one for a moment.
  Xvfb ":$1" -displayfd 3 -screen 0 "${TALMO_XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  server=$!
  read -r -t 60 answer <"$fifo"
  rm -f "$fifo"
  [ "$answer" = "$1" ] && DISPLAY=:$1 xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return 1
}
display=""
first=$((200 + $$ % 500))
for ((n = first; n < first + 50; n++)); do
  if start_server "$n"; then display=$n; break; fi
done
[ -n "$display" ] || { echo "FAIL: no Xvfb could be started"; exit 1; }
DISPLAY=:$display "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
