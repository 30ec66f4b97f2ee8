// SPDX-License-Identifier: GPL-3.0-or-later
#include "LedgerGenerator.h"

#include "core/model/LedgerFile.h"
#include "core/base/Cp1252.h"
#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"
#include "core/storage/TableFile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Our own generator: std::uniform_int_distribution differs between standard libraries, and the
// files must be identical everywhere.
class Rng
{
public:
    // The state starts as the seed XORed with a fixed constant, so the same seed always yields the
    // same sequence of values.
    explicit Rng(quint32 seed)
        : m_state(0x9E3779B97F4A7C15ull ^ seed)
    {
    }
    quint64 next()
    {
        // Each call advances the state by a fixed step and scrambles a copy of it with shifts and
        // multiplications, so every value depends only on the seed and on how many calls came
        // before it.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a value from 0 to n-1 by taking the remainder, so n must be positive.
    int below(int n) { return int(next() % quint64(n)); }

private:
    quint64 m_state;
};

const char* const kCategories[] = {
    "Büro:Material", "Büro:Porto",    "Büro:Möbel",   "Büro:Drucker",  "Kfz:Benzin",
    "Kfz:Reparatur", "Kfz:Steuer",    "Kfz:Prämie",   "Reisen:Bahn",   "Reisen:Hotel",
    "Reisen:Essen",  "Telefon:Fest",  "Telefon:DSL",  "Bildung:Bücher", "Bildung:Kurse",
    "Bildung:Abos",  "Miete:Büro",    "Miete:Strom",  "Beratung:StB",  "Beratung:RA",
    "Werbung:Druck", "Werbung:Präsente", "Bewirtung", "EDV:Hardware",  "EDV:Software",
    "EDV:Zubehör",   "Gebühren:Bank", "Gebühren:IHK", "Versicherung",  "Sonstiges",
};

// EÜR field descriptions fitting each category above (same index).
const char* const kEuer[] = {
    "Übrige unbeschränkt abziehbare Betriebsausgaben", "Aufwendungen für Telekommunikation",
    "Aufwend. f. geringw. WG", "AfA bewegl. Wirtschaftsgüter",
    "Tatsächliche KfZ-Kosten und andere Fahrkosten", "Tatsächliche KfZ-Kosten und andere Fahrkosten",
    "Tatsächliche KfZ-Kosten und andere Fahrkosten", "Tatsächliche KfZ-Kosten und andere Fahrkosten",
    "Übrige unbeschränkt abziehbare Betriebsausgaben", "Übrige unbeschränkt abziehbare Betriebsausgaben",
    "Verpflegungsmehraufwendungen", "Aufwendungen für Telekommunikation",
    "Aufwendungen für Telekommunikation", "Fortbildung, Fachliteratur",
    "Fortbildung, Fachliteratur", "Fortbildung, Fachliteratur",
    "Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke", "Sonst. Aufw. betriebl. gen. Grundstücke",
    "Rechts, Steuerberat., Buchf.", "Rechts, Steuerberat., Buchf.",
    "Übrige unbeschränkt abziehbare Betriebsausgaben", "Geschenke",
    "Bewirtungsaufwendungen", "AfA bewegl. Wirtschaftsgüter",
    "AfA immater. Wirtschaftsgüter", "Waren, Roh,- u. Hilfstoffe",
    "Übrige Schuldzinsen", "Übrige unbeschränkt abziehbare Betriebsausgaben",
    "Übrige unbeschränkt abziehbare Betriebsausgaben", "Sonstige beschränkt abziehbare Betriebsausgaben",
};
// kEuer is matched to kCategories by index, and the assertion below stops the two tables from
// drifting apart in length.
constexpr int kCategoryCount = int(std::size(kCategories));
static_assert(std::size(kEuer) == std::size(kCategories));

const char* const kTexts[] = {
    "Papier", "Toner", "Briefmarken", "Tanken", "Ölwechsel", "Fahrkarte", "Übernachtung",
    "Mittagessen", "Telefon", "DSL", "Fachbuch", "Kurs", "Abo", "Miete", "Strom", "Beratung",
    "Anzeige", "Präsent", "Essen", "Laptop", "Lizenz", "Kabel", "Kontoführung", "Beitrag",
    "Prämie", "Diverses",
};

const char* const kPayees[] = {
    "Müller", "Schäfer", "Bäcker", "Telekom", "Aral", "DB", "Thalia", "Büroring", "Kühn",
    "Stadtwerke", "Sparkasse", "IHK", "Allianz", "Lößl", "Amazon", "Jüngling", "Hotel Post",
    "Maier", "Gößwein", "Weiß",
};

const char* const kFieldNames[] = {
    "Beleg", "Datum", "Kategorie", "Buchungstext", "Aus", "Netto", "MWSt", "MWStProz",
    "Bestand", "ID", "EUER", "AfA", "Splittbuchung", "Datalink", "Bildliste", "Empfaenger",
};

// The ledger stores its text as CP1252 bytes, so each UTF-8 literal, umlauts included, is
// converted before it is written.
QByteArray enc(const char* utf8)
{
    return cp1252::fromUnicode(QString::fromUtf8(utf8));
}

template<std::size_t N>
QList<QByteArray> encodeAll(const char* const (&list)[N])
{
    QList<QByteArray> r;
    for (const char* s : list)
        r.append(enc(s));
    return r;
}

// "%.2f" with the decimal comma, from whole cents.
void appendCents(QByteArray& out, qint64 cents)
{
    // Splits the value into sign, whole units and a two-digit remainder, so no floating point is
    // involved; for example -1234 gives "-12,34" and 5 gives "0,05".
    char buf[32];
    const bool neg = cents < 0;
    const quint64 a = quint64(neg ? -cents : cents);
    const int n = std::snprintf(buf, sizeof buf, "%s%llu,%02llu", neg ? "-" : "",
                                static_cast<unsigned long long>(a / 100), static_cast<unsigned long long>(a % 100));
    out.append(buf, n);
}

void appendInt(QByteArray& out, qint64 v)
{
    out.append(QByteArray::number(v));
}

void appendTwo(QByteArray& out, int v)
{
    // Expects 0 to 99 and always writes two digits; for example 7 gives "07".
    out.append(char('0' + v / 10));
    out.append(char('0' + v % 10));
}

// Net and VAT of a gross amount, in cents, rounded to the nearest cent.
void split(qint64 gross, int rate, qint64& net, qint64& vat)
{
    // Integer rounding of gross*100/(100+rate); for example gross 119 at rate 19 gives
    // (23800+119)/238 = 100, so VAT is 19. VAT is taken as the remainder, so net plus VAT always
    // equals the gross amount.
    net = (gross * 100 * 2 + (100 + rate)) / ((100 + rate) * 2);
    vat = gross - net;
}

struct Item
{
    // Writes straight into the row under construction, and count decides whether a separator is
    // needed.
    QByteArray& line;
    int count = 0;
    // Starts item nr; the caller appends the value.
    QByteArray& start(int nr)
    {
        // Puts \x01 in front of every item except the first, and each item reads as number, \x08,
        // value.
        if (count++)
            line.append('\x01');
        appendInt(line, nr);
        line.append('\x08');
        return line;
    }
};

void appendBalance(Item& it, qint64 balance, GeneratedBalances balances)
{
    // Missing writes no item 9 at all; Stale writes "0,00" into every row.
    if (balances == GeneratedBalances::Current)
        appendCents(it.start(9), balance);
    else if (balances == GeneratedBalances::Stale)
        it.start(9).append("0,00");
}

int pickRate(Rng& rng)
{
    // Picks 19 for six of ten draws, 7 for two, and 0 for the remaining two.
    const int r = rng.below(10);
    return r < 6 ? 19 : (r < 8 ? 7 : 0);
}

} // namespace

void generateLedger(const QString& file, int bookings, quint32 seed, GeneratedBalances balances, bool withIncome)
{
    // Every row draws from this one generator in a fixed order, so adding or reordering a below()
    // call changes the bytes of every later row.
    Rng rng(seed);
    // The tables are encoded once here rather than once per booking.
    const QList<QByteArray> categories = encodeAll(kCategories);
    const QList<QByteArray> euer = encodeAll(kEuer);
    const QList<QByteArray> texts = encodeAll(kTexts);
    const QList<QByteArray> payees = encodeAll(kPayees);

    SafeFileWriter out(file);

    QByteArray buf;
    // Rows collect in this buffer and are flushed just before 1 MiB (see below), so the buffer
    // stays within the space reserved here.
    buf.reserve(1 << 20);
    buf.append("@csv-quellmark-file\n@csv-fielddef\n");
    // Defines the sixteen fields, and with income a seventeenth, "Ein" with number 17, which is
    // the item number income rows use.
    for (int i = 0; i < (withIncome ? 17 : 16); ++i) {
        buf.append("Feldname\x08");
        buf.append(i < 16 ? kFieldNames[i] : "Ein");
        buf.append("\x01Nr\x08");
        appendInt(buf, i + 1);
        buf.append('\n');
    }
    buf.append("@csv-datalist\n");

    // Dates run forward through 2009-2026 with some back-dated entries, as bookings are entered.
    const qint64 firstDay = QDate(2009, 1, 1).toJulianDay();
    const qint64 days = QDate(2026, 12, 31).toJulianDay() - firstDay;
    qint64 balance = 0;
    qint64 id = 0;
    for (int b = 0; b < bookings; ++b) {
        // Spreads the dates evenly over the span and then moves each back by up to 19 days; with 3
        // bookings, booking 1 lands near the middle of the span. With a single booking the spread
        // term is 0.
        qint64 day = firstDay + (bookings > 1 ? days * b / (bookings - 1) : 0) - rng.below(20);
        // The early bookings can be moved back before the first day, so they are clamped to it.
        if (day < firstDay)
            day = firstDay;
        const QDate date = QDate::fromJulianDay(day);
        // The ID usually goes up by 1; in one row out of 50 it jumps by up to 4 more, which leaves
        // gaps.
        id += 1 + (rng.below(50) == 0 ? rng.below(5) : 0);
        // Bookings 39, 79, 119 and so on are split bookings.
        const bool isSplit = b % 40 == 39;
        const int cat = rng.below(kCategoryCount);

        QByteArray line;
        line.reserve(256);
        Item it{line};
        // Three consecutive bookings share one receipt number; b = 0 to 2 all get 1000.
        appendInt(it.start(1), 1000 + b / 3);
        // Written as dd.mm.yyyy; for example 2015-03-07 becomes "07.03.2015".
        QByteArray& d = it.start(2);
        appendTwo(d, date.day());
        d.append('.');
        appendTwo(d, date.month());
        d.append('.');
        appendInt(d, date.year());

        qint64 gross = 0;
        if (!isSplit) {
            const int rate = pickRate(rng);
            // Gross is given in cents: 50 to 9049, or 50 to 250049 in about one draw of ten.
            gross = 50 + rng.below(rng.below(10) == 0 ? 250000 : 9000);
            qint64 net = 0;
            qint64 vat = 0;
            split(gross, rate, net, vat);
            // Split bookings never reach this branch, so income falls only on plain bookings with
            // b % 3 == 1.
            const bool income = withIncome && b % 3 == 1;
            it.start(3).append(income ? QByteArray("Honorar") : categories[cat]);
            it.start(4).append(texts[rng.below(int(texts.size()))]);
            // Income rows leave Aus empty and carry their gross amount in item 17 instead.
            if (!income)
                appendCents(it.start(5), gross);
            appendCents(it.start(6), net);
            appendCents(it.start(7), vat);
            appendInt(it.start(8), rate);
            if (income) {
                // Gross is set to zero after it is added to the balance, so the subtraction below
                // leaves income rows unchanged.
                appendCents(it.start(17), gross);
                balance += gross;
                gross = 0;
            }
            balance -= gross;
            appendBalance(it, balance, balances);
            appendInt(it.start(10), id);
            // Depreciable goods always name their EÜR field; many older bookings name none.
            const bool afa = !income && kEuer[cat][0] == 'A' && kEuer[cat][1] == 'f';
            // The other expense rows carry an EÜR item in only 3 of 10 draws.
            if (!income && (afa || rng.below(10) < 3))
                it.start(11).append(euer[cat]);
            if (afa)
                appendInt(it.start(12), 3 + rng.below(8));
        } else {
            QByteArray parts;
            const int n = 2 + rng.below(3);
            for (int p = 0; p < n; ++p) {
                const int pc = rng.below(kCategoryCount);
                const int rate = pickRate(rng);
                // A part's gross is 50 to 20049 cents, and the row's Aus is the sum of all its
                // parts.
                const qint64 g = 50 + rng.below(20000);
                qint64 net = 0;
                qint64 vat = 0;
                split(g, rate, net, vat);
                gross += g;
                // Parts are separated by \x06, and each of a part's seven fields (text, category,
                // gross, net, VAT, rate, EÜR) is followed by \x05.
                if (p)
                    parts.append('\x06');
                parts.append(texts[rng.below(int(texts.size()))]).append('\x05');
                parts.append(categories[pc]).append('\x05');
                appendCents(parts, g);
                parts.append('\x05');
                appendCents(parts, net);
                parts.append('\x05');
                appendCents(parts, vat);
                parts.append('\x05');
                appendInt(parts, rate);
                parts.append('\x05').append(euer[pc]).append('\x05');
            }
            // A split row names "Splittbuchung" as its category and "Splitt" as its rate and EÜR
            // field, and it holds its parts in item 13.
            it.start(3).append("Splittbuchung");
            it.start(4).append(texts[rng.below(int(texts.size()))]);
            appendCents(it.start(5), gross);
            it.start(8).append("Splitt");
            balance -= gross;
            appendBalance(it, balance, balances);
            appendInt(it.start(10), id);
            it.start(11).append("Splitt");
            it.start(13).append(parts);
        }
        // About one row in 20 lists an attachment; a quarter of those list a second one after
        // \x03.
        if (rng.below(20) == 0) {
            QByteArray& l = it.start(15);
            l.append("/home/anna/Belege/");
            appendInt(l, date.year());
            l.append("/Beleg_");
            appendInt(l, id);
            l.append(".pdf");
            if (rng.below(4) == 0) {
                l.append("\x03/home/anna/Belege/Quittung_");
                appendInt(l, id);
                l.append(".jpg");
            }
        }
        // About three rows in four name a payee.
        if (rng.below(4) != 0) // payees came later: older bookings have none
            it.start(16).append(payees[rng.below(int(payees.size()))]);
        line.append('\n');
        buf.append(line);
        // Flushes shortly before the reserved 1 MiB is reached, so large ledgers are written in
        // pieces rather than held in memory whole.
        if (buf.size() > (1 << 20) - 4096) {
            out.write(buf);
            buf.clear();
        }
    }
    // Writes the remaining rows and then commits the file.
    out.write(buf);
    out.commit();
}

namespace {

// Generates and loads each combination of size and income once per process, always with seed 1 and
// current balances. The files stay in a temporary directory that lives as long as the process.
TableFile& generatedLedger(int bookings, bool withIncome)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, bool>, std::unique_ptr<TableFile>> tables;
    // operator[] inserts an empty pointer on the first request, which is what triggers generation.
    // Later calls return the same TableFile, and that reference stays valid because the map owns
    // it through a unique_ptr.
    auto& t = tables[{bookings, withIncome}];
    if (!t) {
        const QString file
            = dir.filePath(QStringLiteral("bench%1%2.zwk").arg(bookings).arg(withIncome ? "ein" : ""));
        generateLedger(file, bookings, 1, GeneratedBalances::Current, withIncome);
        t = std::make_unique<TableFile>();
        ledger::loadLedger(*t, file);
    }
    return *t;
}

} // namespace

TableFile& benchLedger(int bookings)
{
    return generatedLedger(bookings, false);
}

TableFile& benchLedgerWithIncome(int bookings)
{
    return generatedLedger(bookings, true);
}
