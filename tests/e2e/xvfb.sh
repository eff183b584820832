#!/usr/bin/env bash
# Runs a command on an X server of its own (1024 x 768, 24 bits). Xvfb chooses a free display
# itself and writes its number once it takes connections, so scenarios started side by side, here
# or from another build tree, never race for one number as xvfb-run -a can.
#   xvfb.sh COMMAND...
set -u
fifo=$(mktemp -u)
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
display=""
read -r -t 60 display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "FAIL: Xvfb did not start"
  kill "$server" 2>/dev/null
  exit 1
fi
DISPLAY=:$display "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
