#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an ordinary user, so that the cases only such a user
# can meet (a folder it cannot write) run even when the suite runs as root:
# as root, a copy runs as nobody from a scratch folder nobody may enter (the
# build may lie where only root can). A skipped case fails here.
#   tests/as_user.sh TEST_PROGRAM [TEST_FUNCTION...]
set -euo pipefail
program=$1
shift
status=0
if [ "$(id -u)" -ne 0 ]; then
    out=$("$program" "$@" 2>&1) || status=$?
else
    scratch=$(mktemp -d /tmp/reelwise-as-user.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
    chmod 755 "$scratch"
    cp "$program" "$scratch/test"
    mkdir -p "$scratch/home/runtime"
    chmod 700 "$scratch/home/runtime"
    chown -R nobody "$scratch/home"
    cd "$scratch"
    out=$(env -i PATH=/usr/bin:/bin HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
        XDG_RUNTIME_DIR="$scratch/home/runtime" TMPDIR="$scratch/home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- ./test "$@" 2>&1) || status=$?
fi
echo "$out"
[ "$status" -eq 0 ] || exit "$status"
if grep -q '^SKIP' <<<"$out"; then
    echo "as_user: a case was skipped though it ran as $(id -un 2>/dev/null || echo an ordinary user)" >&2
    exit 1
fi
