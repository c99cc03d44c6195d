#!/usr/bin/env bash
# The login road end to end on loopback (scripts/road): zlclient with its
# headless player against the local gateway and game server, one row of
# the table per run. Each row checks the client's log, what the gateway and
# the game server saw, and the files the client left.
#
#   login_road_test.sh ROW BIN_DIR
set -u
row="$1"; bin="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL [$row]: $*" >&2; echo "--- client log" >&2; grep -v 'from bundle faild' "$out/client.err" | tail -40 >&2; exit 1; }
log() { grep -qF -- "$1" "$out/client.err"; }
# The lines given appear in the client's log in this order.
in_order() {
    local from=1 text n
    for text in "$@"; do
        n="$(tail -n +"$from" "$out/client.err" | grep -nF -m1 -- "$text" | cut -d: -f1)"
        [ -n "$n" ] || fail "missing, or out of order: $text"
        from=$((from + n))
    done
}
road() { ZL_OUT="$out" "$here/scripts/road" "$bin" "$@"; }
milestone() { printf 'LogServer("%s","%s"' "$1" "$2"; }
# The headless player read the box showing TEXT and confirmed it.
confirmed() { printf 'headless player: box "%s" confirmed' "$1"; }
no_token() { ! grep -qF stand-in-token "$out/client.err" || fail "the channel token is in the log"; }

case "$row" in
road)
    road --frame-step 0.0333333 --seconds 120 || fail "exit code $?"
    in_order "$(milestone GetServerList 1)" "$(milestone ClickLoginButton 1)" \
        "$(milestone GetServerState 1)" 'LogServer("Download","42","start"' \
        'LogServer("Download","42","done"' 'LogServer("Download","42","allDone"' \
        "$(milestone Connect success)" \
        "$(milestone Login success)" "$(milestone OnEnterMainSence called)" \
        "$(milestone OnEnterMainSenceFinal called)" "$(milestone MainMenu entered)"
    grep -q '^GET /GatewayVQ2022.php?bundleID=zoka.zlclient&deviceModel=Headless&lastServerId=0&memory=[0-9]*&platform=android&ver=1.0.0$' \
        "$out/gateway.out" || fail "gateway query"
    grep -q '^GET /ServerStateVQ2022.php?bundleID=zoka.zlclient&memory=[0-9]*&platform=android&serverId=1&ver=1.0.0$' \
        "$out/gateway.out" || fail "server-state query"
    in_order "$(milestone TestBgMap 'script bundle taken')" "$(milestone Connect success)"
    [ "$(stat -c %s "$out/local/ui.ab")" = 42 ] || fail "downloaded interface bundle"
    grep -qaF "$out/local/ui.ab," "$out/local/settings.bin" || fail "no cache record of ui.ab"
    grep -Eq '^request 0 2880 A_3_test-user acctType=60 serverId=1 uuid=[0-9a-f]{32} token=matches$' \
        "$out/gameserver.out" || fail "login request: $(grep 2880 "$out/gameserver.out")"
    [ "$(grep -c 'OnEnterMainSenceFinal' "$out/client.err")" -ge 1 ] || fail "final entry"
    no_token
    ;;
refused)
    ZL_GW_ARGS=--refuse-first road --frame-step 0.0333333 --seconds 120 || fail "exit code $?"
    in_order "CorGetServerList error=HTTP error 503" "$(confirmed MSG_CONNECT_FAIL)" \
        "$(milestone GetServerList 1)" "$(milestone MainMenu entered)"
    [ "$(grep -c '^GET /GatewayVQ2022.php' "$out/gateway.out")" = 2 ] || fail "gateway asked twice"
    no_token
    ;;
maintenance)
    ZL_GW_ARGS="--maintain Back_at_06:00" road --frame-step 0.0333333 --seconds 20 || fail "exit code $?"
    in_order "$(confirmed Back_at_06:00)"
    log "ClickLoginButton" && fail "entered during maintenance"
    ;;
missing-patch)
    ZL_GW_ARGS=--missing-patch road --frame-step 0.0333333 --seconds 40 || fail "exit code $?"
    in_order 'LogServer("Download","42","start"' "error:HTTP error 404" \
        "$(confirmed MSG_BACK2LOGIN)" "BackToLogin" "$(milestone GetServerList 1)"
    log "$(milestone Connect success)" && fail "connected without the interface bundle"
    [ ! -e "$out/local/ui.ab" ] || fail "a refused download left a file"
    ;;
no-key)
    ZL_GS_ARGS=--no-key-packet road --frame-step 0.2 --seconds 60 || fail "exit code $?"
    in_order "waitting for PlayerStatusEnum and aesReady" "$(milestone Connect timeout)" \
        "$(confirmed MSG_BACK2LOGIN)"
    log "$(milestone Login success)" && fail "logged in without a key packet"
    ;;
no-sync)
    ZL_GS_ARGS=--no-player-sync road --frame-step 0.2 --seconds 60 || fail "exit code $?"
    in_order "$(milestone Connect success)" "$(milestone Login timeout)" \
        "$(confirmed MSG_BACK2LOGIN)"
    log "$(milestone OnEnterMainSence called)" && fail "entered without the data sync"
    no_token
    ;;
*)
    fail "no such row"
    ;;
esac
exit 0
