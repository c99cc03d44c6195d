#!/usr/bin/env bash
# A bad command line is refused with the usage text and exit code 2, before
# any frame runs.
set -u
client="$1"
for args in "--frames" "--frames -3" "--frames 1.5" "--seconds x" "--unknown 1"; do
    # shellcheck disable=SC2086
    out="$("$client" $args 2>&1 >/dev/null)"
    rc=$?
    [ "$rc" -eq 2 ] || { echo "$args: exit code $rc" >&2; exit 1; }
    case "$out" in usage:*) ;; *) echo "$args: no usage text: $out" >&2; exit 1 ;; esac
done
exit 0
