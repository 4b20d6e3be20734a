#!/bin/sh
# One Xvfb server for the whole test run: "start FILE" picks a free display, starts the server
# and writes "DISPLAY PID" to FILE; "stop FILE" ends that server. Without Xvfb, start leaves FILE
# empty and the end-to-end tests skip.
set -u
command=$1
file=$2

if [ "$command" = stop ]; then
  [ -s "$file" ] || exit 0
  pid=$(cut -d' ' -f2 "$file")
  kill "$pid" 2>/dev/null
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  rm -f "$file"
  exit 0
fi

: >"$file"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the end-to-end tests will skip" >&2
  exit 0
fi
display=90
while [ $display -lt 140 ]; do
  if [ ! -e "/tmp/.X$display-lock" ] && [ ! -e "/tmp/.X11-unix/X$display" ]; then
    # Detached from the test's output, so that CTest does not wait for the server.
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    pid=$!
    i=0
    while [ $i -lt 100 ]; do
      if [ -S "/tmp/.X11-unix/X$display" ]; then
        echo ":$display $pid" >"$file"
        echo "Xvfb :$display (pid $pid)"
        exit 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
      i=$((i + 1))
    done
    kill "$pid" 2>/dev/null
  fi
  display=$((display + 1))
done
echo "no free display for Xvfb" >&2
exit 1
