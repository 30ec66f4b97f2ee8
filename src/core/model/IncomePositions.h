// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The income positions of the EÜR. An income booking keeps the name of its position, exactly
// as written here, in its field "EUER".
namespace income {

enum class Position {
    SmallBusiness,   // "Betriebseinnahmen als umsatzsteuerlicher Kleinunternehmer"
    Taxable,         // "Umsatzsteuerpflichtige Betriebseinnahmen" (net)
    TaxFree,         // "Umsatzsteuerfreie, nicht umsatzsteuerbare Betriebseinnahmen"
    VatReceived,     // "Vereinnahmte Umsatzsteuer": computed from the income bookings, never chosen
    VatRefunded,     // "Vom Finanzamt erstattete und ggf. verrechnete Umsatzsteuer"
    AssetSale,       // "Veräußerung oder Entnahme von Anlagevermögen"
    PrivateCarUse,   // "Private Kfz-Nutzung"
    OtherWithdrawals // "Sonstige Sach-, Nutzungs- und Leistungsentnahmen"
};

QString name(Position position);
// Every position in form order, and the name of their sum, "Summe Betriebseinnahmen".
const QList<Position>& allPositions();
QString sumName();
// The position's line on the form and its field code, written as the expense lines have them
// ("11,112"); the line alone where the form gives the amount no code of its own.
QString formLine(Position position);
QString sumFormLine();
// What a booking dialog offers: every position but the computed "Vereinnahmte Umsatzsteuer".
QStringList choosableNames();
// The position of a stored EUER text; nothing for a text that names none.
std::optional<Position> positionOf(const QString& euerText);
// Where an income booking without a chosen position counts: with a rate above 0 it is taxable
// income, otherwise tax-free; a small business books all of it on its own position.
Position defaultPosition(bool rateAboveZero, bool smallBusiness);

// Whether a booking is income: its field "Ein" holds something. Such a booking counts as
// income whatever its "Aus" holds, as the recalculation has always read it; the running balance,
// the report, the VAT figures and the evaluation all ask this.
inline bool isIncome(QByteArrayView ein)
{
    return !ein.isEmpty();
}

// The option "Kleinunternehmer (§ 19 UStG)": a bool in the program's INI file.
inline constexpr char kOptionsSection[] = "Optionen";
inline constexpr char kSmallBusinessKey[] = "Kleinunternehmer";

} // namespace income
