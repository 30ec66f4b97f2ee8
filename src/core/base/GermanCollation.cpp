// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/GermanCollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace collation {
namespace {

// Case-sensitive on purpose: the texts come in capitals, so only what is not letter case (an
// accent, a superscript, a ligature) can still tell two of them apart. A case-insensitive
// ICU collator would drop those differences too.
const QCollator& collator()
{
    static const QCollator c(QLocale(QLocale::German, QLocale::Germany));
    return c;
}

} // namespace

int compare(const QString& a, const QString& b)
{
    return collator().compare(a.toUpper(), b.toUpper());
}

bool lessThan(const QString& a, const QString& b)
{
    return compare(a, b) < 0;
}

QCollatorSortKey sortKey(const QString& text)
{
    return collator().sortKey(text.toUpper());
}

void sort(QStringList& texts)
{
    std::stable_sort(texts.begin(), texts.end(), lessThan);
}

bool sameIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString caseKey(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace collation
