#!/bin/bash
# memory.sh [BUILD] [BOOKINGS]: peak memory (resident, /usr/bin/time) of `zettelwerk-cli list`
# and of the window's start (until the booking grid is first drawn) on generated ledgers of
# BOOKINGS bookings (1,000,000 unless given): with current balances, without Bestand, and with
# old balances ("0,00" in every row).
# Two figures per run, each against the file size (MiB against MiB): the whole peak ("x"), and
# the ledger's share ("Anteil x"): the peak less that of the same program on a ledger of ten
# bookings, which is mostly the pages of the Qt libraries (about 15 MiB for the CLI, 40 MiB for
# the window) and does not grow with the ledger.
# Goals: the ledger's share at most 1.5 times the file size, and a ledger without or with old
# balances at most 5 % above the same ledger with current balances, whose rows hold the same
# bytes once the balance is written. Exit status 1 when a figure misses its goal.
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

# peaks LEDGER NAME: the peaks of list and window start into listKiB[NAME], windowKiB[NAME]
declare -A listKiB windowKiB
peaks() {
    listKiB[$2]=$(peak "$build/zettelwerk-cli" list "$1" --today 14.12.2026)
    local home="$work/home"
    mkdir -p "$home/Dokumente/Zettelwald"
    ln -sf "$1" "$home/Dokumente/Zettelwald/Zettelwald.zwk"
    windowKiB[$2]=$(HOME="$home" ZW_QUIT_AFTER_START=1 peak "$build/zettelwerk")
    rm -rf "$home"
}

"$build/bench/zw-genledger" 10 "$work/small.zwk" >/dev/null || exit 2
peaks "$work/small.zwk" small
awk -v l="${listKiB[small]}" -v w="${windowKiB[small]}" \
    'BEGIN { printf "Programm mit 10 Buchungen: list %.1f MiB, Fenster %.1f MiB\n", l / 1024, w / 1024 }'
printf "%-9s %9s %9s %5s %10s %12s %5s %10s\n" Bestand "Datei MiB" "list MiB" "x" "Anteil x" "Fenster MiB" "x" "Anteil x"
for kind in aktuell ohne veraltet; do
    ledger="$work/$kind.zwk"
    "$build/bench/zw-genledger" --bestand=$kind "$n" "$ledger" >/dev/null || exit 2
    size=$(stat -c %s "$ledger")
    peaks "$ledger" $kind
    line=$(awk -v s="$size" -v l="${listKiB[$kind]}" -v w="${windowKiB[$kind]}" -v l0="${listKiB[small]}" \
               -v w0="${windowKiB[small]}" -v k=$kind 'BEGIN {
        s /= 1048576; l /= 1024; w /= 1024; l0 /= 1024; w0 /= 1024
        printf "%-9s %9.1f %9.1f %5.2f %10.2f %12.1f %5.2f %10.2f", k, s, l, l / s, (l - l0) / s, w, w / s, (w - w0) / s
        exit ((l - l0) / s > 1.5 || (w - w0) / s > 1.5) }')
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
