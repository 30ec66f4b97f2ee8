// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

// Readers and writers of booking values straight on the stored UTF-8 bytes, for loops over
// many rows. Each gives exactly the result of its counterpart in Numbers.h.
namespace fastvalues {

// As num::tryStrToFloat.
bool tryAmount(QByteArrayView text, long double& value);
// As num::strToFloatDef(text, 0).
long double amountOrZero(QByteArrayView text);
// As dates::tryParse without a default year.
bool tryDate(QByteArrayView text, QDate& date);
// As num::formatFixed(value, 2), written into out (replacing its content).
void formatFixed2(long double value, QByteArray& out);

} // namespace fastvalues
