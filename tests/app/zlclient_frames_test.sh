#!/usr/bin/env bash
# zlclient --frames 300 on a fresh data folder: exit 0, stdout empty, the
# loader panel of the boot script logged on stderr. No gateway answers (the
# default is https on port 9999 of localhost), so the one error line is the
# gateway request's.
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
grep '^\[error\]' "$dir/err" | grep -vq '^\[error\] CorGetServerList error=' &&
    { echo "error lines other than the gateway's logged" >&2; exit 1; }
exit 0
