#!/usr/bin/env bash
# Installs what is missing (as root), builds the Debian package of Zettelwerk in build-package/
# (cpack -G DEB) and checks it: unpacked with dpkg -x into a scratch folder it must hold both
# programs, the help pages, the category template, the menu entry, the icons, the file type and
# the bash completion; the unpacked programs must run and find their template; and apt must be
# able to install it with Debian 12's packages. Prints the package's path.
# Usage: bash scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZW_PACKAGE_LAYOUT=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DZW_BUILD_TESTS=OFF -DZW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zettelwerk zettelwerk-cli
rm -f "$build"/zettelwerk_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zettelwerk_*.deb)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FEHLER: $*" >&2
  failures=$((failures + 1))
}

dpkg -x "$deb" "$scratch/root"
for file in usr/bin/zettelwerk usr/bin/zettelwerk-cli \
  usr/share/zettelwerk/Katvorgabe.dat usr/share/zettelwerk/html/index.htm \
  usr/share/zettelwerk/html/Buchungsdialog.htm usr/share/zettelwerk/html/EURTexte.htm \
  usr/share/zettelwerk/html/Splittbuchungen.htm usr/share/zettelwerk/html/Buchungsvorlage.htm \
  usr/share/applications/zettelwerk.desktop usr/share/mime/packages/zettelwerk.xml \
  usr/share/bash-completion/completions/zettelwerk-cli \
  usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/zettelwerk.png; do
  [ -f "$scratch/root/$file" ] || fail "$file fehlt im Paket"
done
[ -x "$scratch/root/usr/bin/zettelwerk" ] || fail "usr/bin/zettelwerk ist nicht ausführbar"
desktop-file-validate "$scratch/root/usr/share/applications/zettelwerk.desktop" || fail "Menüeintrag ungültig"

# The unpacked programs run, and take the category template from their share/zettelwerk.
home=$scratch/home
mkdir -p "$home" "$scratch/work"
printf '@csv-quellmark-file\n@csv-fielddef\n@csv-datalist\n' >"$scratch/work/leer.zwk"
(cd "$scratch/work" && HOME=$home "$scratch/root/usr/bin/zettelwerk-cli" --version >/dev/null) ||
  fail "zettelwerk-cli --version"
(cd "$scratch/work" && HOME=$home "$scratch/root/usr/bin/zettelwerk" --version >/dev/null) ||
  fail "zettelwerk --version"
(cd "$scratch/work" && HOME=$home "$scratch/root/usr/bin/zettelwerk-cli" evaluate leer.zwk --categories Kfz \
  --today 01.01.2026 >/dev/null) || fail "zettelwerk-cli findet die Kategorievorlage des Pakets nicht"

# The dependencies: the Qt libraries among them, and all of them to be had from Debian 12.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libqt6pdf6 libc6; do
  case ", $depends" in
    *", $lib "* | *", $lib,"*) ;;
    *) fail "Abhängigkeit $lib fehlt: $depends" ;;
  esac
done
if ! apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log" >&2
  fail "apt kann das Paket nicht installieren"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures Prüfungen fehlgeschlagen" >&2
  exit 1
fi
echo "Paket in Ordnung: $deb"
echo "Abhängigkeiten: $depends"
