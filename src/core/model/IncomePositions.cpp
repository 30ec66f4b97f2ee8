// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/IncomePositions.h"


namespace income {

QString name(Position position)
{
    // Each name is the exact text an income booking stores in EUER, and positionOf compares
    // against these texts, so changing one would leave stored bookings unrecognised.
    switch (position) {
    case Position::SmallBusiness: return QStringLiteral("Betriebseinnahmen als umsatzsteuerlicher Kleinunternehmer");
    case Position::Taxable: return QStringLiteral("Umsatzsteuerpflichtige Betriebseinnahmen");
    case Position::TaxFree: return QStringLiteral("Umsatzsteuerfreie, nicht umsatzsteuerbare Betriebseinnahmen");
    case Position::VatReceived: return QStringLiteral("Vereinnahmte Umsatzsteuer");
    case Position::VatRefunded: return QStringLiteral("Vom Finanzamt erstattete und ggf. verrechnete Umsatzsteuer");
    case Position::AssetSale: return QStringLiteral("Veräußerung oder Entnahme von Anlagevermögen");
    case Position::PrivateCarUse: return QStringLiteral("Private Kfz-Nutzung");
    case Position::OtherWithdrawals: return QStringLiteral("Sonstige Sach-, Nutzungs- und Leistungsentnahmen");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return QString();
}

const QList<Position>& allPositions()
{
    // Form order, matching the rising line numbers of formLine from 8 to 18; built once and shared
    // by every caller.
    static const QList<Position> positions{Position::SmallBusiness, Position::Taxable,     Position::TaxFree,
                                           Position::VatReceived,   Position::VatRefunded, Position::AssetSale,
                                           Position::PrivateCarUse, Position::OtherWithdrawals};
    return positions;
}

QString sumName()
{
    return QStringLiteral("Summe Betriebseinnahmen");
}

// The 2011 form, the year the expense lines come from: income on lines 8 to 20, expenses from
// 21. The codes are the form's own; its sum line "Summe Betriebseinnahmen" has none.
QString formLine(Position position)
{
    switch (position) {
    case Position::SmallBusiness: return QStringLiteral("8,111");
    case Position::Taxable: return QStringLiteral("11,112");
    case Position::TaxFree: return QStringLiteral("12,103");
    case Position::VatReceived: return QStringLiteral("14,140");
    case Position::VatRefunded: return QStringLiteral("15,141");
    case Position::AssetSale: return QStringLiteral("16,102");
    case Position::PrivateCarUse: return QStringLiteral("17,106");
    case Position::OtherWithdrawals: return QStringLiteral("18,108");
    }
    return QString();
}

QString sumFormLine()
{
    return QStringLiteral("20");
}

QStringList choosableNames()
{
    QStringList names;
    // Seven names: all eight positions in form order except VatReceived.
    for (Position position : allPositions())
        if (position != Position::VatReceived)
            names << name(position);
    return names;
}

std::optional<Position> positionOf(const QString& euerText)
{
    // Exact, case-sensitive match against name(); older or altered spellings yield nothing.
    for (Position position : allPositions())
        if (euerText == name(position))
            return position;
    return std::nullopt;
}

Position defaultPosition(bool rateAboveZero, bool smallBusiness)
{
    // A small business wins over the rate: (rate above 0, small business) gives SmallBusiness,
    // (above 0, not) Taxable, (0, not) TaxFree.
    if (smallBusiness)
        return Position::SmallBusiness;
    return rateAboveZero ? Position::Taxable : Position::TaxFree;
}

} // namespace income
