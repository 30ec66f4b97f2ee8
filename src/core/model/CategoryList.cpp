// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/Categories.h"

#include "core/base/GermanCollation.h"

#include <algorithm>

namespace {

// A strict order in which exactly the entries that differ only in letter case are equivalent:
// texts the German order puts together are told apart by their case-folded code points.
bool lessThan(const QString& a, const QString& b)
{
    const int c = collation::compare(a, b);
    if (c != 0)
        return c < 0;
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool sameEntry(const QString& a, const QString& b)
{
    return collation::sameIgnoringCase(a, b);
}

} // namespace

int CategoryList::indexOf(const QString& entry) const
{
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), entry, lessThan);
    if (it != m_entries.cend() && sameEntry(*it, entry))
        return int(it - m_entries.cbegin());
    return -1;
}

bool CategoryList::contains(const QString& entry) const
{
    return indexOf(entry) >= 0;
}

bool CategoryList::add(const QString& entry)
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry, lessThan);
    if (it != m_entries.end() && sameEntry(*it, entry))
        return false;
    m_entries.insert(it, entry);
    return true;
}

bool CategoryList::remove(const QString& entry)
{
    return m_entries.removeOne(entry);
}

void CategoryList::setEntries(const QStringList& entries)
{
    QStringList sorted = entries;
    // Stable: of several spellings of one entry the first one stays.
    std::stable_sort(sorted.begin(), sorted.end(), lessThan);
    sorted.erase(std::unique(sorted.begin(), sorted.end(), sameEntry), sorted.end());
    m_entries = sorted;
}

QStringList CategoryList::mainCategories() const
{
    QStringList mains;
    for (const QString& e : m_entries)
        if (!e.contains(u':'))
            mains << e;
    return mains;
}
