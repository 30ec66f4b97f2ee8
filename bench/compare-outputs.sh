#!/bin/bash
# compare-outputs.sh BEFORE-CLI AFTER-CLI LEDGER...
# Runs list, check, report, evaluate, export and table resave of both zettelwerk-cli binaries on
# each ledger and compares standard output, standard error, exit code and the written files byte
# for byte (written files are named relative to the output folder, so messages match). Prints "identical" or the differing files; exit 0 only when all are identical.
# With KEEP=DIR the outputs stay in DIR/before and DIR/after.
set -u
if [ $# -lt 3 ]; then
    echo "Aufruf: $0 VORHER-CLI NACHHER-CLI BUCHDATEI..." >&2
    exit 2
fi
before=$(readlink -f "$1"); after=$(readlink -f "$2"); shift 2
work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
T=(--today 14.12.2026)

run_all() { # CLI OUTDIR
    local cli=$1 dir=$2 f name n
    mkdir -p "$dir"
    for f in "${ledgers[@]}"; do
        name=$(basename "$f" .zwk)
        n=0
        run() { # label, then the arguments
            local label=$1; shift
            n=$((n + 1))
            local o="$dir/$name.$n.$label"
            (cd "$dir" && "$cli" "$@" >"$o.out" 2>"$o.err")
            echo $? >"$o.rc"
            # Messages name written files by their full path: the output folder is left out.
            sed -i "s|$dir/||g" "$o.out" "$o.err"
        }
        run list list "$f" "${T[@]}"
        run list-text-up list "$f" --sort Buchungstext --downsort false "${T[@]}"
        run list-aus-q2 list "$f" --sort Aus --year 2025 --period "2. Quartal" "${T[@]}"
        run list-beleg-march list "$f" --sort Beleg --year 2024 --period März "${T[@]}"
        run list-payee list "$f" --sort Empfaenger "${T[@]}"
        run list-cat-bestand list "$f" --sort Bestand --downsort false "${T[@]}"
        run check check "$f"
        run report report "$f" --year 2025 "${T[@]}"
        run report-afa report "$f" --year 2024 --afa-all-years --monthly "${T[@]}"
        run evaluate evaluate "$f" "${T[@]}"
        run evaluate-range evaluate "$f" --preset "Zeitraum..." --from 01.03.2024 --to 30.09.2025 --gross "${T[@]}"
        run export export "$f" "$name.export.csv" "${T[@]}"
        run export-semi export "$f" "$name.export-semi.csv" --semicolon "${T[@]}"
        run resave table resave "$f" "$name.resaved.zwk"
        run resave-require table resave "$f" "$name.resaved-req.zwk" --require Ein,Notiz
    done
}

ledgers=()
for f in "$@"; do ledgers+=("$(readlink -f "$f")"); done
run_all "$before" "$work/before"
run_all "$after" "$work/after"
# Messages name the written files with their full path, which holds before/ or after/.
for side in before after; do
    sed -i "s|$work/$side/|OUT/|g" "$work/$side"/*.out "$work/$side"/*.err
done
if diff -r -q "$work/before" "$work/after"; then
    echo "identical: $(ls "$work/before" | wc -l) files for ${#ledgers[@]} ledgers"
    status=0
else
    status=1
fi
[ -n "${KEEP:-}" ] || rm -rf "$work"
exit $status
