#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a user gets it: made by CPack from a build folder,
# unpacked into a scratch root and run from there by a user who owns none of
# it (nobody, when run as root). Checks the control data, the layout (only
# the program on the PATH), no maintainer scripts, hardened and stripped
# binaries, the icons, a real conversion into the default output folder and
# one piped through cat, the desktop entry and its media types, the AppStream
# data (strict) and lintian (no error, no warning; info tags are listed).
# Every tool runs from the scratch folder, so the clone may lie where only
# root can enter (a fresh Debian home folder).
#   tests/package/check.sh [BUILD]      (default: build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)

fail() {
    echo "package check: $*" >&2
    exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli ffmpeg ffprobe setpriv file readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

scratch=$(mktemp -d /tmp/reelwise-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
cd "$scratch"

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
header=$(zcat "$root/usr/share/man/man1/reelwise.1.gz" | sed -n 1p)
grep -q "\"Reelwise $version\"" <<<"$header" || fail "the manual's header does not name version $version: $header"

# Debian's own way: no maintainer scripts (nothing here is a library others
# link); hardened binaries with no compiler notes left in.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./(control|md5sums)?$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
for binary in usr/bin/reelwise usr/lib/reelwise/avformat.dll usr/lib/reelwise/reelwise-probe \
    usr/lib/reelwise/reelwise-probe-client usr/lib/reelwise/reelwise-window.so; do
    elf="$root/$binary"
    # Read whole first: grep -q leaving early would fail the pipe.
    dynamic=$(readelf -d "$elf") segments=$(readelf -lW "$elf") symbols=$(readelf --dyn-syms -W "$elf")
    sections=$(readelf -SW "$elf")
    grep -q 'BIND_NOW' <<<"$dynamic" || fail "$binary is not bound at start (no -z now)"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$binary has no read-only relocations"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$binary has no stack protector"
    if grep -E '__[a-z_]+_chk@' <<<"$symbols" | grep -v __stack_chk_fail >/dev/null; then fortified=yes; fi
    if grep -Eq ' \.comment | \.note ' <<<"$sections"; then fail "$binary keeps .comment or .note"; fi
    file "$elf" | grep -q ', stripped' || fail "$binary is not stripped"
done

# Fortified calls show only where the compiler knew a buffer's size; one is
# enough to show the flag reached the build (lintian lists the others).
[ -n "${fortified:-}" ] || fail "no binary calls a fortified function"

# The icon: every size a desktop asks for, and drawn to scale.
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/reelwise.png"
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "no ${size}x${size} icon: $(file "$icon")"
done
svg="$root/usr/share/icons/hicolor/scalable/apps/reelwise.svg"
file "$svg" | grep -q 'SVG' || fail "no scalable icon: $(file "$svg")"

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

# Into a pipe or a log: whole lines, no carriage return.
log="$scratch/piped.log"
run sh -c 'reelwise --profile "WAVE Sound (WAV)" "$1" | cat' sh "$scratch/in/clip.avi" >"$log" 2>&1 ||
    fail "the piped conversion failed: $(cat "$log")"
if grep -q $'\r' "$log"; then fail "a carriage return went into the pipe: $(od -c "$log" | head)"; fi
grep -q '^Done: ' "$log" || fail "the piped conversion said: $(cat "$log")"

# File names alone open the window; with no display that is said plainly.
status=0
out=$(run reelwise "$scratch/in/clip.avi" 2>&1) || status=$?
[ "$status" -eq 2 ] && grep -q -- "--profile" <<<"$out" || fail "reelwise FILE without a display said ($status): $out"

# The desktop entry opens files; both descriptions pass their validators.
desktop="$root/usr/share/applications/reelwise.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
grep -q '^Exec=reelwise %F$' "$desktop" || fail "the desktop entry passes no files"
offered=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | tr '[:upper:]' '[:lower:]')
while read -r type; do
    case $type in '' | '#'*) continue ;; esac
    grep -qxF "${type,,}" <<<"$offered" || fail "the desktop entry does not offer $type"
done <"$source_dir/tests/package/common-media-types"

# AppStream, strict and pedantic: the only note allowed is the one on the
# id's capital letter (the reverse-DNS id keeps the program's name as it is).
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ "${#metainfo[@]}" -eq 1 ] && [ "$(basename "${metainfo[0]}")" = io.github.reelwise.Reelwise.metainfo.xml ] ||
    fail "metainfo: ${metainfo[*]}"
status=0
appstream_log=$(appstreamcli validate --strict --pedantic --no-net --no-color "${metainfo[0]}" 2>&1) || status=$?
echo "$appstream_log"
notes=$(grep -E '^[EWIP]: ' <<<"$appstream_log" | grep -v ': cid-contains-uppercase-letter ' || true)
[ "$status" -eq 0 ] && [ -z "$notes" ] || fail "appstreamcli validate --strict: $notes"
grep -q '<mediatype>audio/mp2</mediatype>' "${metainfo[0]}" || fail "the AppStream data provides no media types"

# Lintian: an error or a warning fails; the info tags are listed.
lintian_log="$scratch/lintian.log"
status=0
run lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1 || status=$?
cat "$lintian_log"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
echo "package check: passed"
