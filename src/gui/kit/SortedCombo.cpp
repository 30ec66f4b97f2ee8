// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/SortedCombo.h"

#include <QCollator>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace comboitems {

namespace {

const QCollator& collator()
{
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::German, QLocale::Germany));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// Changing the items of an editable combo must not change what the user typed.
class KeepEditText
{
public:
    explicit KeepEditText(QComboBox* combo)
        : m_combo(combo)
        , m_text(combo->currentText())
        , m_index(combo->currentIndex())
    {
    }
    ~KeepEditText()
    {
        if (m_combo->isEditable())
            m_combo->setEditText(m_text);
        else if (m_index < 0)
            m_combo->setCurrentIndex(-1);
    }

private:
    QComboBox* m_combo;
    QString m_text;
    int m_index;
};

} // namespace

void sortList(QStringList& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const QString& a, const QString& b) { return collator().compare(a, b) < 0; });
}

void setSorted(QComboBox* combo, const QStringList& items)
{
    QStringList unique;
    QSet<QString> seen;
    for (const QString& item : items) {
        const QString key = item.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(item);
    }
    sortList(unique);
    KeepEditText keep(combo);
    combo->clear();
    combo->addItems(unique);
}

bool containsIgnoringCase(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool addSorted(QComboBox* combo, const QString& text)
{
    if (containsIgnoringCase(combo, text))
        return false;
    int at = 0;
    while (at < combo->count() && collator().compare(combo->itemText(at), text) <= 0)
        ++at;
    KeepEditText keep(combo);
    combo->insertItem(at, text);
    return true;
}

} // namespace comboitems
