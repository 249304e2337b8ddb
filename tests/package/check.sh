#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from a build folder,
# unpacked into a scratch root and run from there by a user who owns none of
# it (nobody, when run as root). Checks the control data, the layout (only
# the program on the PATH), a real conversion into the default output folder,
# the desktop entry, the AppStream data and lintian (errors fail; warnings
# are printed).
#   tests/package/check.sh [BUILD]      (default: build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)

fail() {
    echo "package check: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli ffmpeg ffprobe setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"

# The package, made by the README's command.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
version=$(sed -n 's/^project(Reelwise VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
deb="$scratch/out/reelwise_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") made: $(ls "$scratch/out")"
echo "package check: made $(basename "$deb")"

# Control data: FFmpeg named, libraries read from the programs.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in ffmpeg libavcodec-extra libqt6widgets6 libavformat59 libc6; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = video ] || fail "Section is not video"
dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' || fail "no maintainer with an address"

# Layout: the program alone on the PATH, its helpers in its private folder.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
[ "$(ls "$root/usr/bin")" = reelwise ] || fail "usr/bin holds more than reelwise: $(ls "$root/usr/bin")"
for helper in avformat.dll reelwise-probe reelwise-probe-client; do
    [ -x "$root/usr/lib/reelwise/$helper" ] || fail "usr/lib/reelwise/$helper is missing"
done
[ -f "$root/usr/lib/reelwise/reelwise-window.so" ] || fail "usr/lib/reelwise/reelwise-window.so is missing"
for doc in copyright changelog.gz; do
    [ -f "$root/usr/share/doc/reelwise/$doc" ] || fail "usr/share/doc/reelwise/$doc is missing"
done
gzip -t "$root/usr/share/man/man1/reelwise.1.gz" || fail "no manual page"

# The user: nobody when run as root, else whoever runs this.
home="$scratch/home"
mkdir -p "$home/runtime" "$scratch/in"
chmod 700 "$home/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
run() {
    env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 "${as_user[@]}" "$@"
}
run sh -c '[ "$(id -u)" -ne 0 ]' || fail "the checks would run as root"

for helper in avformat.dll reelwise-probe reelwise-probe-client; do
    if run sh -c "command -v $helper"; then fail "$helper is on the PATH"; fi
done

out=$(run reelwise --version) || fail "reelwise --version failed: $out"
grep -q "^reelwise $version$" <<<"$out" || fail "reelwise --version said: $out"
grep -q "^FFmpeg: ffmpeg version" <<<"$out" || fail "reelwise --version found no FFmpeg: $out"
echo "package check: $(head -1 <<<"$out") runs from the package"

# A real conversion of a list through the installed adapter, probe server and
# probe client, into the default output folder: the user's videos folder,
# never beside the program.
ffmpeg -v error -nostdin -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi \
    -i sine=frequency=440:duration=2 -c:v mpeg4 -c:a mp2 -shortest "$scratch/in/clip.avi"
cp "$scratch/in/clip.avi" "$scratch/in/clip2.avi"
chmod -R a+rX "$scratch/in"
out=$(run reelwise --profile "MP4 Video (H.264/AAC)" "$scratch/in/clip.avi" "$scratch/in/clip2.avi" 2>&1) ||
    fail "the conversion failed: $out"
for name in clip clip2; do
    output="$home/Videos/Reelwise/$name.mp4"
    [ -s "$output" ] || fail "no $output: $out"
    streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$output" | sort | tr '\n' ' ')
    [ "$streams" = "audio video " ] || fail "the output holds: $streams"
done
[ -z "$(find "$root" -newer "$deb" -not -type d)" ] || fail "something was written into the installed files"
echo "package check: converted as $(run id -un) into ~/Videos/Reelwise"

# File names alone open the window; with no display that is said plainly.
status=0
out=$(run reelwise "$scratch/in/clip.avi" 2>&1) || status=$?
[ "$status" -eq 2 ] && grep -q -- "--profile" <<<"$out" || fail "reelwise FILE without a display said ($status): $out"

# The desktop entry opens files; both descriptions pass their validators.
desktop="$root/usr/share/applications/reelwise.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
grep -q '^Exec=reelwise %F$' "$desktop" || fail "the desktop entry passes no files"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate failed"

# Lintian: an error fails, warnings are listed.
lintian_log="$scratch/lintian.log"
status=0
run lintian --fail-on error --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1 || status=$?
cat "$lintian_log"
[ "$status" -eq 0 ] || fail "lintian found errors"
echo "package check: passed"
