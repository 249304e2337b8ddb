#!/usr/bin/env bash
# Fetches real audio and video files that ship inside Debian 12 packages into
# a cache folder: the packages are downloaded and unpacked, never installed,
# and nothing lands in the source tree. Prints the cache's file list path.
#
#   tests/corpus/fetch.sh [CACHE]   (default: $REELWISE_CORPUS_CACHE, else build/corpus-cache)
#
# The list CACHE/files.txt holds one absolute path a line. Exit status 1 with
# the reason on the last line when the packages cannot be had.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${REELWISE_CORPUS_CACHE:-$here/../../build/corpus-cache}}
mkdir -p "$cache/debs" "$cache/root" "$cache/files"
cache=$(cd "$cache" && pwd)

# package|path inside it|name in the cache (what the file shows)
corpus=(
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/cockatoo.mp4|cockatoo-h264-720p-mp3-16k-mono.mp4"
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/realshort.mp4|realshort-h264-29.97-aac-1.2s.mp4"
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/newtonscradle.gif|newtonscradle-variable-delays.gif"
  "gnome-user-docs|usr/share/help/C/gnome-help/figures/display-dual-monitors.webm|dual-monitors-vp8-nosound.webm"
  "xine-ui|usr/share/xine/skins/xine-ui_logo.mpg|xine-logo-mpeg2-ps-nosound.mpg"
  "xine-ui|usr/share/xine/visuals/default.mpv|xine-visual-mpeg1-elementary.mpv"
  "linphone-common|usr/share/sounds/linphone/dont_wait_too_long.mkv|song-opus-stereo-3min.mkv"
  "linphone-common|usr/share/sounds/linphone/silence.mkv|silence-opus-mono.mkv"
  "linphone-common|usr/share/sounds/linphone/hello8000.wav|hello-8khz-mono.wav"
  "allegro5-doc|usr/share/doc/allegro5-doc/examples/data/welcome.voc|welcome-u8-22khz.voc"
  "python3-pyglet|usr/share/doc/python3-pyglet/examples/media/soundspace/res/guitar.wav|guitar-u8-16khz-mono.wav"
  "alsa-utils|usr/share/sounds/alsa/Front_Center.wav|front-center-48khz-mono.wav"
  "libsdl2-tests|usr/libexec/installed-tests/SDL2/sample.wav|sample-adpcm-ms.wav"
  "qtmultimedia5-examples|usr/lib/x86_64-linux-gnu/qt5/examples/multimedia/audioengine/qml/content/horn.wav|horn-0.4s-44khz.wav"
  "linphone-common|usr/share/sounds/linphone/rings/leaving_dreams.mkv|ring-opus-stereo-12s.mkv"
  "python3-pyglet|usr/share/doc/python3-pyglet/examples/media/soundspace/res/piano.wav|piano-u8-16khz-mono.wav"
)

fail() { echo "$1"; exit 1; }
command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || fail "apt-get and dpkg-deb are needed to fetch the corpus"

packages=()
for entry in "${corpus[@]}"; do
  IFS='|' read -r package _ _ <<<"$entry"
  [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
done

for package in "${packages[@]}"; do
  ls "$cache/debs/${package}"_*.deb >/dev/null 2>&1 && continue
  # apt drops its privileges to download into a folder it cannot write:
  # fetch into a private scratch folder it can, then move.
  scratch=$(mktemp -d)
  chmod 777 "$scratch"
  if ! (cd "$scratch" && apt-get download -q "$package" >/dev/null 2>&1); then
    # The package lists may be missing on a fresh machine.
    if [ "$(id -u)" -eq 0 ]; then apt-get update -q >/dev/null 2>&1 || true; fi
    (cd "$scratch" && apt-get download -q "$package" >/dev/null 2>&1) || {
      rm -rf "$scratch"
      fail "cannot download the Debian package $package"
    }
  fi
  mv "$scratch"/*.deb "$cache/debs/"
  rm -rf "$scratch"
done

: >"$cache/files.txt.new"
for entry in "${corpus[@]}"; do
  IFS='|' read -r package inside name <<<"$entry"
  if [ ! -s "$cache/files/$name" ]; then
    deb=$(ls "$cache/debs/${package}"_*.deb | head -n 1)
    dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache/root" "./$inside" 2>/dev/null ||
      fail "$package no longer holds $inside"
    cp "$cache/root/$inside" "$cache/files/$name"
  fi
  echo "$cache/files/$name" >>"$cache/files.txt.new"
done
mv "$cache/files.txt.new" "$cache/files.txt"
echo "$cache/files.txt"
