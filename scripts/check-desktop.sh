#!/usr/bin/env bash
# Installs a build into a scratch folder and checks there what the desktop sees: the menu entry
# (desktop-file-validate), the file type of ledgers by name and by content and the program that
# opens them (xdg-mime, with the scratch folder as the desktop's data folder), the icons, both
# programs callable by name, and the bash completion of zettelwerk-cli.
# Usage: scripts/check-desktop.sh [BUILD]      (default: build; scripts/setup.sh installs the tools)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
  echo "FEHLER: $*" >&2
  failures=$((failures + 1))
}
expect() { # expect WHAT WANTED GOT
  [ "$2" = "$3" ] || fail "$1: erwartet \"$2\", erhalten \"$3\""
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/zettelwerk bin/zettelwerk-cli share/applications/zettelwerk.desktop \
  share/mime/packages/zettelwerk.xml share/bash-completion/completions/zettelwerk-cli \
  share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/zettelwerk.png; do
  [ -e "$prefix/$file" ] || fail "$file wurde nicht installiert"
done
for size in 16 48 256; do
  got=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/zettelwerk.png" | cut -d, -f1-2)
  expect "Symbol ${size}x${size}" "PNG image data, $size x $size" "$got"
done

# The menu entry.
desktop=$prefix/share/applications/zettelwerk.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate bemängelt $desktop"
expect "Exec" "Exec=zettelwerk %f" "$(grep '^Exec=' "$desktop")"
expect "MimeType" "MimeType=application/x-zettelwerk;" "$(grep '^MimeType=' "$desktop")"
expect "Name" "Name=Zettelwerk" "$(grep '^Name=' "$desktop")"

# The file type, as a desktop finds it in its data folders.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
export XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=$prefix/share:/usr/share
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
mkdir -p "$HOME" "$scratch/files"
ledger=$(printf '@csv-quellmark-file\n@csv-fielddef\n@csv-datalist\n')
printf '%s\n' "$ledger" >"$scratch/files/Buch.zwk"
printf '%s\n' "$ledger" >"$scratch/files/Buch ohne Endung"
printf 'Beleg;Datum\n' >"$scratch/files/notiz.txt"
expect "Dateityp nach Endung" "application/x-zettelwerk" "$(xdg-mime query filetype "$scratch/files/Buch.zwk")"
expect "Dateityp nach Inhalt" "application/x-zettelwerk" "$(xdg-mime query filetype "$scratch/files/Buch ohne Endung")"
expect "Dateityp einer Textdatei" "text/plain" "$(xdg-mime query filetype "$scratch/files/notiz.txt")"
expect "Programm für Buchungsdateien" "zettelwerk.desktop" "$(xdg-mime query default application/x-zettelwerk)"

# Both programs by name, with the prefix's bin/ on the PATH.
export PATH=$prefix/bin:$PATH
expect "zettelwerk-cli --version" "zettelwerk-cli $(sed -n 's/^project(Zettelwerk VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" \
  "$(zettelwerk-cli --version)"
zettelwerk --help | grep -q '^Aufruf: zettelwerk \[BUCHDATEI\]' || fail "zettelwerk --help"
expect "Buchungsdatei lesen" "0" "$(zettelwerk-cli check "$scratch/files/Buch.zwk" >/dev/null 2>&1; echo $?)"

# The completion: commands, a command's options, ledger files.
offered() { # offered WORDS... : what TAB offers for the last word
  (
    cd "$scratch/files"
    # shellcheck source=/dev/null
    source "$prefix/share/bash-completion/completions/zettelwerk-cli"
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _zettelwerk_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  )
}
expect "Ergänzung der Befehle" "report " "$(offered zettelwerk-cli rep)"
expect "Ergänzung der Optionen" "--afa-all-years " "$(offered zettelwerk-cli report Buch.zwk --afa)"
expect "Ergänzung von --list" "bookings " "$(offered zettelwerk-cli print Buch.zwk --list b)"
expect "Ergänzung der Buchungsdateien" "Buch.zwk " "$(offered zettelwerk-cli list '')"
expect "Ergänzung des Ziels von export" "Buch ohne Endung Buch.zwk notiz.txt " "$(offered zettelwerk-cli export Buch.zwk '')"

if [ "$failures" -gt 0 ]; then
  echo "$failures Prüfungen fehlgeschlagen" >&2
  exit 1
fi
echo "Desktop-Einbindung in Ordnung"
