#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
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
  # pictures: variable and very high frame rates, non-square pixels, interlaced,
  # odd sizes, one frame, a still-image format, a dozen containers and codecs
  "forensics-samples-files|usr/share/forensics-samples/original-files/movie1/VID_20191220_170832.mp4|phone-vfr-h264-1080p-aac-stereo-1.6s.mp4"
  "python3-mecavideo|usr/share/pymecavideo/data/video/balle1-vp9.avi|highfps-187fps-vp9-mp3-sound-shorter.avi"
  "k3b-data|usr/share/k3b/extra/k3bphotosvcd.mpg|interlaced-mpeg2-480x576-sar8-5-nosound-10s.mpg"
  "psychtoolbox-3-common|usr/share/psychtoolbox-3/PsychDemos/MovieDemos/DualDiscs.mov|oddheight-640x465-h264-aac-2.5s.mov"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/mkv.mkv|surround-5.1-aac-mpeg4-720p-3.6s.mkv"
  "kphotoalbum|usr/share/kphotoalbum/demo/movie.avi|avi-mjpeg-pcm-u8-11khz-160x120-4.5s.avi"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/3gp.3gp|3gp-h263-amrnb-352x288-sar12-11-5.5s.3gp"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/flv.flv|flv-sorenson-mp3-mono-5.6s.flv"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/asf.asf|asf-wmv2-wmav2-560x320-4.4s.asf"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/rmvb.rmvb|realmedia-rv10-ac3-mono-5.6s.rmvb"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/ogg.ogv|ogg-theora-vorbis-mono-560x320-5.5s.ogv"
  "dvbackup|usr/share/dvbackup/underrun-pal.dv|dv-pal-720x576-sar16-15-one-frame.dv"
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/realshort.mp4|realshort-h264-29.97-aac-1.2s.mp4"
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/newtonscradle.gif|newtonscradle-variable-delays.gif"
  "xine-ui|usr/share/xine/skins/xine-ui_logo.mpg|xine-logo-mpeg2-ps-nosound.mpg"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/webm.webm|webm-vp8-vorbis-mono-560x320-5.6s.webm"
  "golang-github-gabriel-vasile-mimetype-dev|usr/share/gocode/src/github.com/gabriel-vasile/mimetype/testdata/avifsequence.avif|avif-sequence-av1-499x479-5fps-nosound-2.1s.avif"
  # a DVD's 16:9 MPEG-2 with its navigation packets (a blank menu
  # background), a raw MPEG-1 picture stream, and an MPEG-1 program stream
  # that carries no timestamps at all
  "devede|usr/share/devedeng/base_pal_wide.mpg|dvd-mpeg2-pal-16x9-navpackets-mp2-0.8s.mpg"
  "wx3.2-examples|usr/share/doc/wx3.2-examples/examples/samples/splash/press.mpg|raw-mpeg1-video-80x60-20s.mpg"
  "python-pygame-doc|usr/share/doc/python-pygame-doc/examples/data/blue.mpg|mpeg1-ps-no-timestamps-0.8s.mpg"
  # Apple Video with QDesign sound, its last frame held for most of a second;
  # Indeo 3 in AVI
  "coccinella|usr/share/coccinella/lib/FakeSample.mov|apple-video-rpza-qdesign-12fps-held-last-frame-5s.mov"
  "gem-doc|usr/share/gem/examples/data/homer.avi|avi-indeo3-160x120-nosound-3.4s.avi"
  # a broadcast transport stream whose clock starts at 4200 s; H.264 in
  # 4:4:4, once at 720p and once 84x33 (odd in both ways) at one frame a
  # second; a phone's QuickTime file whose first track is the sound
  "kodi-pvr-mythtv|usr/share/kodi/addons/pvr.mythtv/resources/channel_unavailable.ts|mpegts-mpeg2-960x540-nosound-starts-4200s-4s.ts"
  "python3-imageio|usr/lib/python3/dist-packages/imageio/resources/images/cockatoo.mp4|h264-high444-720p-20fps-mp3-mono-16khz-14s.mp4"
  "python3-sage|usr/lib/python3/dist-packages/sage/ext_data/doctest/rich_output/example.mkv|h264-high444-84x33-1fps-two-frames-2s.mkv"
  "node-opencv|usr/share/doc/node-opencv/examples/files/motion.mov|phone-mov-sound-track-first-aac-mono-h264-568x320-8s.mov"
  # VP9 with an alpha channel in WebM
  "libgtkmm-4.0-doc|usr/share/doc/libgtkmm-4.0-dev/examples/gtk-demo/gtk-logo.webm|webm-vp9-alpha-128x128-nosound-4.7s.webm"
  # a lossless FFV1 in 32-bit RGB, PNG pictures with an alpha channel in a
  # 4x4 QuickTime file, 5.1 HE-AAC beside an 8 fps slide show, and an H.264
  # stream whose decoder reports damaged slices
  "mrpt-common|usr/share/mrpt/datasets/dummy_video.avi|avi-ffv1-bgr0-320x240-5fps-nosound-2s.avi"
  "libjs-dojo-dojox|usr/share/javascript/dojox/embed/resources/version.mov|mov-png-rgba-4x4-15fps-two-frames.mov"
  "janus-demos|usr/share/janus/demos/surround/ChID-BLITS-EBU.mp4|surround-5.1-he-aac-h264-800x600-8fps-47s.mp4"
  "pampi|usr/share/pampi/presentations/data/pampi-help/tour.mp4|h264-damaged-slices-960x540-24fps-nosound-11s.mp4"
  # a desktop screencast in Theora: 216 frames, 117 of them empty packets
  # that repeat the frame before, 22 at the end
  "gnome-mahjongg|usr/share/help/C/gnome-mahjongg/figures/hints-video.ogv|screencast-theora-repeat-packets-held-end-14.4s.ogv"
  # a game's cut scene in Matroska at an odd rate (1506/125, 12.048 fps):
  # Microsoft Video 1 with Vorbis stereo at 11 kHz
  "planetblupi-common|usr/share/planetblupi/movie/play113.mkv|oddrate-12.048fps-msvideo1-vorbis-11khz-5s.mkv"
  # sound: 8-bit, mono, ADPCM, 96 kHz, under half a second, three minutes
  "linphone-common|usr/share/sounds/linphone/dont_wait_too_long.mkv|song-opus-stereo-3min.mkv"
  "linphone-common|usr/share/sounds/linphone/hello8000.wav|hello-8khz-mono.wav"
  "allegro5-doc|usr/share/doc/allegro5-doc/examples/data/welcome.voc|welcome-u8-22khz.voc"
  "python3-pyglet|usr/share/doc/python3-pyglet/examples/media/soundspace/res/guitar.wav|guitar-u8-16khz-mono.wav"
  "alsa-utils|usr/share/sounds/alsa/Front_Center.wav|front-center-48khz-mono.wav"
  "libsdl2-tests|usr/libexec/installed-tests/SDL2/sample.wav|sample-adpcm-ms.wav"
  "qtmultimedia5-examples|usr/lib/x86_64-linux-gnu/qt5/examples/multimedia/audioengine/qml/content/horn.wav|horn-0.4s-44khz.wav"
  "lmms-common|usr/share/lmms/samples/waveforms/lfo_trancegate_whole.flac|flac-96khz-24bit-mono-0.4s.flac"
  "basic256|usr/share/doc/basic256/examples/sound/bounce.mp3|mp3-44khz-stereo-bounce-5.3s.mp3"
  "tkdesk|usr/lib/tkdesk/sounds/start.au|au-mulaw-8012hz-mono-5s.au"
  "heroes-sound-tracks|usr/share/games/heroes/mod/intro.xm|tracker-module-xm-22s.xm"
  "ddnet-data|usr/share/games/ddnet/data/audio/music_menu.wv|wavpack-stereo-44khz-25s.wv"
  # RealAudio: AC-3 in a .ra file
  "emacspeak|usr/share/emacs/site-lisp/emacspeak/media/welcome.ra|realaudio-ac3-mono-12s.ra"
  # a WAVE sample with a cue point (a chapter without a title to FFmpeg)
  "csoundqt-examples|usr/share/csoundqt/Examples/SourceMaterials/loop.wav|wav-cue-point-s16-mono-44khz-4.2s.wav"
  # sound: AIFF, 24 bits in three unlabelled channels (five samples), 64-bit
  # float in WAVE_FORMAT_EXTENSIBLE, and a big-endian RIFX that FFmpeg cannot read
  "puredata-doc|usr/share/puredata/doc/sound/bell.aiff|aiff-s16be-mono-44khz-3.5s.aiff"
  "python3-scipy|usr/lib/python3/dist-packages/scipy/io/tests/data/test-8000Hz-le-3ch-5S-24bit.wav|wav-24bit-3ch-8khz-five-samples.wav"
  "python3-scipy|usr/lib/python3/dist-packages/scipy/io/tests/data/test-48000Hz-2ch-64bit-float-le-wavex.wav|wavex-float64-stereo-48khz-0.01s.wav"
  "python3-scipy|usr/lib/python3/dist-packages/scipy/io/tests/data/test-44100Hz-2ch-32bit-float-be.wav|rifx-float-be-unreadable.wav"
)

fail() { echo "$1"; exit 1; }
command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || fail "apt-get and dpkg-deb are needed to fetch the corpus"

packages=()
for entry in "${corpus[@]}"; do
  IFS='|' read -r package _ _ <<<"$entry"
  [[ " ${packages[*]} " == *" $package "* ]] || packages+=("$package")
done

# One apt-get for every missing package: apt starts once and fetches them
# side by side.
download() {
  # apt drops its privileges to download into a folder it cannot write:
  # fetch into a private scratch folder it can, then move.
  local scratch status=0
  scratch=$(mktemp -d)
  chmod 777 "$scratch"
  (cd "$scratch" && apt-get download -q "$@" >/dev/null 2>&1) || status=1
  [ "$status" -eq 0 ] && mv "$scratch"/*.deb "$cache/debs/"
  rm -rf "$scratch"
  return "$status"
}
missing=()
for package in "${packages[@]}"; do
  ls "$cache/debs/${package}"_*.deb >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})) && ! download "${missing[@]}"; then
  # The package lists may be missing on a fresh machine.
  if [ "$(id -u)" -eq 0 ]; then apt-get update -q >/dev/null 2>&1 || true; fi
  if ! download "${missing[@]}"; then
    # One at a time, to name the package that cannot be had.
    for package in "${missing[@]}"; do
      download "$package" || fail "cannot download the Debian package $package"
    done
  fi
fi

# Each package is unpacked once, for all the files taken from it, the
# packages side by side (decompressing them is most of the time).
for package in "${packages[@]}"; do
  wanted=()
  for entry in "${corpus[@]}"; do
    IFS='|' read -r from inside name <<<"$entry"
    [ "$from" = "$package" ] && [ ! -s "$cache/files/$name" ] && wanted+=("./$inside")
  done
  ((${#wanted[@]})) || continue
  deb=$(ls "$cache/debs/${package}"_*.deb | head -n 1)
  { dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache/root" "${wanted[@]}" 2>/dev/null || true; } &
done
wait

: >"$cache/files.txt.new"
for entry in "${corpus[@]}"; do
  IFS='|' read -r package inside name <<<"$entry"
  if [ ! -s "$cache/files/$name" ]; then
    [ -f "$cache/root/$inside" ] || fail "$package no longer holds $inside"
    cp "$cache/root/$inside" "$cache/files/$name"
  fi
  echo "$cache/files/$name" >>"$cache/files.txt.new"
done
mv "$cache/files.txt.new" "$cache/files.txt"
echo "$cache/files.txt"
