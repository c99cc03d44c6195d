#!/usr/bin/env bash
# zlclient --frames 300 on a fresh data folder: exit 0, stdout empty, the
# loader panel of the boot script logged on stderr.
set -u
client="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
"$client" --frames 300 --data-dir "$dir/local" >"$dir/out" 2>"$dir/err"
rc=$?
cat "$dir/err" >&2
[ "$rc" -eq 0 ] || { echo "exit code $rc" >&2; exit 1; }
[ ! -s "$dir/out" ] || { echo "stdout is not empty" >&2; exit 1; }
grep -qF 'LogServer("TestBgMap","the loader panel is up","")' "$dir/err" ||
    { echo "no loader panel line" >&2; exit 1; }
grep -q '^\[error\]' "$dir/err" && { echo "error lines logged" >&2; exit 1; }
exit 0
