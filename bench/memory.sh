#!/bin/bash
# memory.sh [BUILD] [BOOKINGS]: peak memory (resident, /usr/bin/time) of `zettelwerk-cli list`
# and of the window's start (until the booking grid is first drawn) on generated ledgers of
# BOOKINGS bookings (1,000,000 unless given): with current balances, without Bestand, and with
# old balances ("0,00" in every row). Goals: at most 1.5 times the file size (MiB against MiB),
# and a ledger without or with old balances at most 5 % above the same ledger with current
# balances, whose rows hold the same bytes once the balance is written.
# Exit status 1 when a figure misses its goal.
set -u
build=$(readlink -f "${1:-build}")
n=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
status=0

peak() { # the peak resident memory in KiB of the command
    /usr/bin/time -f %M -o "$work/time" "$@" >/dev/null 2>"$work/err"
    tail -1 "$work/time"
}

declare -A listKiB windowKiB
printf "%-9s %10s %12s %7s %12s %7s\n" Bestand "Datei MiB" "list MiB" "x" "Fenster MiB" "x"
for kind in aktuell ohne veraltet; do
    ledger="$work/$kind.zwk"
    "$build/bench/zw-genledger" --bestand=$kind "$n" "$ledger" || exit 2
    size=$(stat -c %s "$ledger")
    listKiB[$kind]=$(peak "$build/zettelwerk-cli" list "$ledger" --today 14.12.2026)
    home="$work/home"
    mkdir -p "$home/Dokumente/Zettelwald"
    ln -sf "$ledger" "$home/Dokumente/Zettelwald/Zettelwald.zwk"
    windowKiB[$kind]=$(HOME="$home" ZW_QUIT_AFTER_START=1 peak "$build/zettelwerk")
    rm -rf "$home"
    line=$(awk -v s="$size" -v l="${listKiB[$kind]}" -v w="${windowKiB[$kind]}" -v k=$kind 'BEGIN {
        s /= 1048576; l /= 1024; w /= 1024
        printf "%-9s %10.1f %12.1f %7.2f %12.1f %7.2f", k, s, l, l / s, w, w / s
        exit (l / s > 1.5 || w / s > 1.5) }')
    [ $? -eq 0 ] || { line="$line   über 1,5 x"; status=1; }
    echo "$line"
    rm -f "$ledger"
done
for kind in ohne veraltet; do
    awk -v k=$kind -v l="${listKiB[$kind]}" -v w="${windowKiB[$kind]}" -v L="${listKiB[aktuell]}" -v W="${windowKiB[aktuell]}" 'BEGIN {
        printf "%-9s gegenüber aktuell: list %.2f x, Fenster %.2f x", k, l / L, w / W
        exit (l > 1.05 * L || w > 1.05 * W) }'
    if [ $? -ne 0 ]; then echo "   über 1,05 x"; status=1; else echo; fi
done
exit $status
