// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/SortedCombo.h"

#include "core/base/GermanCollation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>

namespace comboitems {

namespace {

// Changing the items of an editable combo must not change what the user typed.
class KeepEditText
{
public:
    // The text and index are taken before the items change, because clear() would empty the edit
    // text.
    explicit KeepEditText(QComboBox* combo)
        : m_combo(combo)
        , m_text(combo->currentText())
        , m_index(combo->currentIndex())
    {
    }
    ~KeepEditText()
    {
        // An editable combo gets its typed text back. A non-editable one that had no selection is
        // reset to -1, because adding items to an empty combo selects the first one.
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
    collation::sort(items);
}

void setSorted(QComboBox* combo, const QStringList& items)
{
    // Duplicates are found by case key, and the first spelling wins: ["Bank", "bank"] keeps
    // "Bank".
    QStringList unique;
    QSet<QString> seen;
    for (const QString& item : items) {
        const QString key = collation::caseKey(item);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(item);
    }
    // The list is sorted after duplicates are removed. keep is made after that, so its destructor
    // runs only after addItems, at the end of the function.
    sortList(unique);
    KeepEditText keep(combo);
    combo->clear();
    combo->addItems(unique);
}

bool containsIgnoringCase(const QComboBox* combo, const QString& text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (collation::sameIgnoringCase(combo->itemText(i), text))
            return true;
    }
    return false;
}

bool addSorted(QComboBox* combo, const QString& text)
{
    if (containsIgnoringCase(combo, text))
        return false;
    int at = 0;
    // Linear scan for the first item that sorts after text. For example, "Banane" among "Apfel"
    // and "Birne" gives at = 1.
    while (at < combo->count() && collation::compare(combo->itemText(at), text) <= 0)
        ++at;
    KeepEditText keep(combo);
    combo->insertItem(at, text);
    return true;
}

} // namespace comboitems
