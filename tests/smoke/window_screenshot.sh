#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program on a private X server, takes a screenshot of its window
# and checks that the window was really drawn; with a shots driver, then takes
# pictures after a failed and after a finished conversion beside OUTPUT.png.
# Usage: window_screenshot.sh PROGRAM OUTPUT.png [SHOTS_DRIVER]
set -euo pipefail
program=$1
output=$2
shots=${3:-}
scratch=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A private program folder, settings and runtime folder.
mkdir -p "$scratch/programs" "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$program" "$(dirname "$program")/avformat.dll" "$(dirname "$program")/reelwise-probe" \
  "$(dirname "$program")/reelwise-window.so" "$scratch/programs/"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime"
unset QT_QPA_PLATFORM

# A display of its own: the server picks a free number and writes it, so
# that runs side by side never draw on each other's screen.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
x_pid=$!
for _ in $(seq 50); do
  [ -s "$scratch/display" ] && break || sleep 0.1
done
display=:$(head -n1 "$scratch/display")
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break || sleep 0.1
done
DISPLAY=$display "$scratch/programs/reelwise" >"$scratch/app.log" 2>&1 &
app_pid=$!
# Wait until the window's pixels differ from the empty screen.
for _ in $(seq 100); do
  ffmpeg -v error -y -f x11grab -video_size 800x600 -i "$display" -frames:v 1 "$output" 2>/dev/null || true
  colours=$(ffmpeg -v error -i "$output" -vf "scale=80:60,format=gray" -f rawvideo - 2>/dev/null | od -An -tu1 -v | tr -s ' ' '\n' | sort -u | wc -l)
  [ "$colours" -gt 20 ] && break
  sleep 0.2
done
kill -0 "$app_pid" || { cat "$scratch/app.log"; echo "the program ended early"; exit 1; }
[ "$colours" -gt 20 ] || { echo "no window drawn ($colours shades)"; exit 1; }
[ -d "$scratch/programs/Media" ] || { echo "no Media folder created"; exit 1; }
echo "screenshot: $output ($colours shades)"

if [ -n "$shots" ]; then
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  DISPLAY=$display QT_QPA_PLATFORM=xcb "$shots" "$scratch/programs" "$(dirname "$output")"
  # The same at 200 %, beside them.
  DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 REELWISE_SHOTS_SUFFIX=-200 \
    "$shots" "$scratch/programs" "$(dirname "$output")"
fi
