#!/usr/bin/env python3
# make-odd-ledger.py OUT: a small ledger with what the generator never writes: "Ein" incomes,
# rows without a stored balance, unreadable amounts, IDs and dates, empty rows, CRLF and lone CR line
# ends, split bookings with odd parts and bytes that Windows-1252 leaves undefined.
import sys

S, V = b"\x01", b"\x08"
fields = ["Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt", "MWStProz",
          "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink", "Bildliste", "Empfaenger", "Ein"]
nr = {f: str(i + 1).encode() for i, f in enumerate(fields)}


def row(**kv):
    return S.join(nr[k] + V + (v if isinstance(v, bytes) else v.encode("cp1252")) for k, v in kv.items())


def part(text, cat, gross, net, vat, rate, afa, euer):
    return b"\x05".join(x.encode("cp1252") for x in (text, cat, gross, net, vat, rate, afa, euer))


lines = [b"@csv-quellmark-file", b"@csv-fielddef"]
lines += [b"Feldname" + V + f.encode() + S + b"Nr" + V + nr[f] for f in fields]
lines.append(b"@csv-datalist")
rows = []
for i in range(1, 241):
    d = "%02d.%02d.%04d" % (1 + i % 28, 1 + i % 12, 2024 + i % 3)
    kind = i % 12
    kv = dict(Beleg=str(100 + i // 2), Datum=d, Kategorie=["Büro:Papier", "Kfz:Benzin", "Reise", "EDV:Zubehör"][i % 4],
              Buchungstext="Buchung Nr. %d äöüß €" % i, ID=str(i), Empfaenger=["Müller", "", "Ärztekammer"][i % 3])
    if kind == 0:
        kv.update(Ein="%d,%02d" % (i * 3, i % 100), Kategorie="Einnahmen")
    elif kind == 1:
        kv.update(Aus="%d,%02d" % (i, i % 100), Netto="x,yz", MWSt="1.5", MWStProz="19", EUER="Fortbildung, Fachliteratur")
    elif kind == 2:
        kv.update(Aus="-%d,50" % i, Netto="-%d,00" % i, MWSt="0", MWStProz="0", Bestand="999,99")
    elif kind == 3:
        kv.update(Kategorie="Splittbuchung", MWStProz="Splitt", EUER="Splitt", Aus="%d,00" % (2 * i),
                  Splittbuchung=part("Teil A", "Büro:Papier", "%d,00" % i, "%d,00" % i, "0,00", "0", "", "Büro")
                  + b"\x06" + part("Teil B", "Kfz", "??", "1,00", "", "19", "3", "Kfz-Kosten"))
    elif kind == 4:
        kv.update(Aus="%d,%02d" % (i, i % 100), Netto="%d,00" % i, MWSt="0,19", MWStProz="7", AfA="3",
                  EUER="AfA auf bewegliche Wirtschaftsgüter")
    elif kind == 5:
        kv.update(Aus="%d,%02d" % (i, i % 100), ID="abc%d" % i if i % 24 == 5 else str(i), Beleg="")
    elif kind == 6:
        kv.update(Aus="%d,00" % i, Netto="1.234,56", EUER="Waren, Roh,- u. Hilfstoffe", Bildliste=b"/tmp/beleg\x81\x8d.pdf")
    elif kind == 7:
        kv.update(Ein="ohne Betrag", Aus="")
    else:
        kv.update(Aus="%d,%02d" % (i, i % 100), Netto="%d,00" % i, MWSt="%d,%02d" % (i % 7, i % 100),
                  MWStProz="19", Bestand="-%d,00" % i,
                  EUER="Aufwendungen für Telekommunikation")
    rows.append(row(**kv))
data = b"\n".join(lines) + b"\n"
for k, r in enumerate(rows):
    data += r + (b"\r\n" if k % 7 == 0 else b"\r" if k % 11 == 0 else b"\n")
open(sys.argv[1], "wb").write(data)

# The same with one unreadable date: list and the reports stop with their message.
bad = list(rows)
bad[100] = bad[100].replace(b"2" + V, b"2" + V + b"3x.", 1)
data = b"\n".join(lines) + b"\n" + b"\n".join(bad) + b"\n"
open(sys.argv[1].replace(".zwk", "-baddate.zwk"), "wb").write(data)

# Empty rows among the bookings: an empty date too.
data = b"\n".join(lines) + b"\n" + b"\n".join(r + (b"\n" if k % 50 == 0 else b"") for k, r in enumerate(rows)) + b"\n"
open(sys.argv[1].replace(".zwk", "-empty.zwk"), "wb").write(data)
