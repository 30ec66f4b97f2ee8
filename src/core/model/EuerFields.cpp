// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/EuerFields.h"

#include <array>
#include <utility>

namespace euer {

namespace {

// Stored as one "#"-separated text each, as the form data has always been kept.
const char kFieldList[] = "01 BAG-P Berufsgruppen § 3 Nr. 26/a ESTG"
                          "#02 Bebauungskosten-P Weinbau / BAG-P Forstwirte"
                          "#03 Waren, Roh,- u. Hilfstoffe"
                          "#04 Bezogene Fremdleistungen"
                          "#05 Ausgaben für eigenes Personal"
                          "#06 AfA unbewegl. Wirtschaftsgüter"
                          "#07 AfA immater. Wirtschaftsgüter"
                          "#08 AfA bewegl. Wirtschaftsgüter"
                          "#09 Sonderabschreibung § 7 g EStG"
                          "#10 Herabsetzungsbeträge § 7 g Abs 2 EStG"
                          "#11 Aufwend. f. geringw. WG"
                          "#12 Auflösung Sammelposten § 6 A 2a EStG"
                          "#13 Restbuchwert ausgeschiedener Anlagegüter"
                          "#14 Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke"
                          "#15 Miete/Aufwendung doppelte Haushaltsführung"
                          "#16 Sonst. Aufw. betriebl. gen. Grundstücke"
                          "#17 Aufwendungen für Telekommunikation"
                          "#18 Fortbildung, Fachliteratur"
                          "#19 Rechts, Steuerberat., Buchf."
                          "#20 Schuldzinsen Finanzierung Anlagevermögen"
                          "#21 Übrige Schuldzinsen"
                          "#22 Gezahlte Vorsteuerbeträge"
                          "#23 An Finanzamt gezahlte / verrechn. Umsatzsteuer"
                          "#24 Rücklagen, stille Reserven / Ausgleichsposten"
                          "#25 Übrige unbeschränkt abziehbare Betriebsausgaben"
                          "#26 Geschenke"
                          "#27 Bewirtungsaufwendungen"
                          "#28 Verpflegungsmehraufwendungen"
                          "#29 Aufwendungen häusliches Arbeitszimmer"
                          "#30 Sonstige beschränkt abziehbare Betriebsausgaben"
                          "#31 Gewerbesteuer"
                          "#32 Tatsächliche KfZ-Kosten und andere Fahrkosten"
                          "#33 Kraftfahrkosten für Wege zwischen Wohnung und Betriebsstätte"
                          "#34 Mindestens abziehbare Kraftfahrzeugskosten";

// Thirty-five entries once split on "#", each a number, a comma and a second number, or the first
// number alone (as "46", "48" or "51"); the order is fixed, so callers pair entries by position.
const char kLineTable[] = "21,190#22,191#23,100#24,110#25,120#26,136#27,131#28,130#31,134#32,138#33,132#34,137"
                          "#35,135#36,150#37,152#38,151#39,280#40,281#41,194#42,232#43,234#44,185#45,186#46"
                          "#47,183#48#49#50,171#51#52#53#54,140#55,142#56,176#57,199";

// Names that bookings of earlier field lists carry in EUER, and the description they stand for.
const std::array<std::pair<const char*, const char*>, 3> kOlderNames{{
    {"GWG-Sammelposten (150-1000)", "Auflösung Sammelposten § 6 A 2a EStG"},
    {"Übrige Betriebsausgaben", "Übrige unbeschränkt abziehbare Betriebsausgaben"},
    {"Porto, Telefon, Büromaterial", "Aufwendungen für Telekommunikation"},
}};

} // namespace

const QStringList& fieldTexts()
{
    // Split into 34 entries on the first call only; as a function-local static it is initialised
    // once, thread-safely, and the returned reference stays valid for the program's run.
    static const QStringList texts = QString::fromUtf8(kFieldList).split(QLatin1Char('#'));
    return texts;
}

QString fieldList()
{
    // Converted anew on each call; unlike fieldTexts the joined text is not cached.
    return QString::fromUtf8(kFieldList);
}

const QStringList& lineTable()
{
    // Also built once; entries without a comma stay as they are, so a caller cannot count on a
    // second number in each.
    static const QStringList lines = QString::fromUtf8(kLineTable).split(QLatin1Char('#'));
    return lines;
}

int fieldNumber(const QString& fieldText)
{
    // Reads the two leading digits: "03 Waren, ..." gives 3; a text that does not start with
    // digits gives 0, as QString::toInt does on failure.
    return fieldText.left(2).toInt();
}

QString description(const QString& fieldText)
{
    // Skips the two digits and the blank: "03 Waren, Roh,- u. Hilfstoffe" gives "Waren, Roh,- u.
    // Hilfstoffe"; a text shorter than four characters gives an empty string.
    return fieldText.mid(3);
}

QString applyOlderNames(const QString& euerText)
{
    // The first older name found anywhere in the text wins, and the result is the bare current
    // description without a field number: a text holding "Porto, Telefon, Büromaterial" becomes
    // "Aufwendungen für Telekommunikation".
    for (const auto& [older, current] : kOlderNames) {
        if (euerText.contains(QString::fromUtf8(older)))
            return QString::fromUtf8(current);
    }
    // A text holding none of the older names comes back unchanged.
    return euerText;
}

} // namespace euer
