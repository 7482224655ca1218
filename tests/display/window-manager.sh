#!/bin/sh
# Runs a program on the display under a light window manager where one is installed, as
# the person at the screen has one: the program's windows get frames, and the manager
# places them. Without one the program runs on the bare display.
if ! command -v openbox >/dev/null 2>&1; then
  exec "$@"
fi
ready=$(mktemp -u)
openbox --sm-disable --config-file /dev/null --startup "touch $ready" >/dev/null 2>&1 &
manager=$!
# The manager says when it manages the screen; on a busy machine that may take a while.
tries=0
while [ ! -e "$ready" ] && [ $tries -lt 1200 ]; do
  if ! kill -0 $manager 2>/dev/null; then
    break
  fi
  sleep 0.05
  tries=$((tries + 1))
done
if [ ! -e "$ready" ]; then
  echo "openbox did not start managing the display" >&2
  kill $manager 2>/dev/null
  exit 1
fi
rm -f "$ready"
QUENDRA_WINDOW_MANAGER=openbox "$@"
status=$?
kill $manager 2>/dev/null
wait $manager 2>/dev/null
exit $status
