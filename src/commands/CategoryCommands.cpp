// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CategoryCommands.h"

#include "core/model/Booking.h"

#include <QByteArray>
#include <QStringList>

namespace categories {

namespace {

// A parts value is a list of parts joined by kPartSeparator; each part is a list of cells joined
// by kCellSeparator.
constexpr char kPartSeparator = BookingPart::kPartSeparator;
constexpr char kCellSeparator = BookingPart::kCellSeparator;
constexpr int kCategoryCell = BookingPart::Category;

// Matches category values against the old text and builds the new one, on UTF-8 bytes so that
// a million bookings are scanned without converting each value.
class Renamer
{
public:
    // m_main is true only for a main category (no colon in the old text), so only a main category
    // also matches the main part of "Main:Sub".
    Renamer(const QString& oldCategory, const QString& newCategory)
        : m_old(oldCategory.toUtf8())
        , m_new(newCategory.toUtf8())
        , m_main(!oldCategory.contains(u':'))
    {
    }

    bool matches(QByteArrayView value) const
    {
        if (value == QByteArrayView(m_old))
            return true;
        // For example, with old text "Kfz", the value "Kfz:Steuer" matches: it is longer than 3,
        // starts with "Kfz" and has ':' at index 3. "Kfzx" does not match, and neither does "Kfz"
        // given as a subcategory old text.
        return m_main && value.size() > m_old.size() && value.startsWith(m_old) && value.at(m_old.size()) == ':';
    }
    // The renamed value; only for a value that matches.
    QByteArray renamed(QByteArrayView value) const
    {
        // Keeps whatever follows the old text. An exact match leaves an empty tail, while with new
        // text "Auto" the value "Kfz:Steuer" becomes "Auto:Steuer".
        QByteArray out = m_new;
        out += value.sliced(m_old.size());
        return out;
    }

    bool partsMatch(QByteArrayView parts) const { return renameParts(parts, nullptr); }
    // The parts list with the category cell of each matching part renamed; false when none matches.
    bool renameParts(QByteArrayView parts, QByteArray* out) const
    {
        bool any = false;
        qsizetype partStart = 0;
        // The bound is <= so that an empty parts list, or an empty part after a trailing
        // separator, is still visited once; partStart then passes size and ends the loop.
        while (partStart <= parts.size()) {
            qsizetype partEnd = parts.indexOf(kPartSeparator, partStart);
            if (partEnd < 0)
                partEnd = parts.size();
            const QByteArrayView part = parts.sliced(partStart, partEnd - partStart);
            // The category is the second cell.
            const qsizetype c0 = part.indexOf(kCellSeparator);
            // A part without a cell separator has no category cell and is never renamed.
            if (c0 >= 0) {
                qsizetype c1 = part.indexOf(kCellSeparator, c0 + 1);
                if (c1 < 0)
                    c1 = part.size();
                const QByteArrayView cell = part.sliced(c0 + 1, c1 - c0 - 1);
                if (matches(cell)) {
                    // partsMatch passes no output, so the first matching part decides and nothing
                    // is copied.
                    if (!out)
                        return true;
                    // Output starts only at the first match: everything before that part,
                    // separators included, is copied in one piece. Unmatched parts after it are
                    // appended as they are.
                    if (!any)
                        *out = parts.first(partStart).toByteArray();
                    any = true;
                    out->append(part.first(c0 + 1));
                    out->append(renamed(cell));
                    out->append(part.sliced(c1));
                } else if (any) {
                    out->append(part);
                }
            } else if (any) {
                out->append(part);
            }
            // Separators go only between parts, so the result has as many parts as the input.
            if (partEnd < parts.size() && any)
                out->append(kPartSeparator);
            partStart = partEnd + 1;
        }
        return any;
    }

private:
    QByteArray m_old;
    QByteArray m_new;
    bool m_main;
};

} // namespace

NameCheck checkName(const QString& name)
{
    // Emptiness is checked before the colon.
    if (name.isEmpty())
        return NameCheck::Empty;
    if (name.contains(u':'))
        return NameCheck::Colon;
    return NameCheck::Ok;
}

QString addMain(CategoryList& list, const QString& name)
{
    // An empty name or one that the list does not add gives an empty text, so nothing is selected.
    if (name.isEmpty() || !list.add(name))
        return {};
    return name;
}

QString addSub(CategoryList& list, const QString& main, const QString& name)
{
    const QString entry = main + u':' + name;
    list.add(entry);
    return entry;
}

QString renameSub(CategoryList& list, const QString& main, const QString& oldName, const QString& newName)
{
    // The old entry goes before the new one is added, so a rename to the same name ends with the
    // entry present.
    list.remove(main + u':' + oldName);
    const QString entry = main + u':' + newName;
    list.add(entry);
    return entry;
}

QString renameMain(CategoryList& list, const QString& oldName, const QString& newName)
{
    // Subcategory entries are gathered in one pass and changed afterwards. The prefix includes the
    // colon, so "Kfz:Steuer" becomes "Auto" + ":Steuer", while "Kfzx:Steuer" stays.
    list.remove(oldName);
    const QString prefix = oldName + u':';
    QStringList moved;
    for (const QString& e : list.entries())
        if (e.startsWith(prefix))
            moved << e;
    for (const QString& e : moved) {
        list.remove(e);
        list.add(newName + e.mid(oldName.size()));
    }
    list.add(newName);
    return newName;
}

QString renameInList(CategoryList& list, const QString& oldCategory, const QString& newCategory)
{
    const qsizetype colon = oldCategory.indexOf(u':');
    if (colon < 0)
        return renameMain(list, oldCategory, newCategory);
    const QString main = oldCategory.left(colon);
    // The new subname is taken from newCategory after the length of the old main plus the colon.
    // For "Kfz:Steuer" to "Kfz:Abgaben" that is mid(4) = "Abgaben", so newCategory must keep the
    // same main part.
    return renameSub(list, main, oldCategory.mid(colon + 1), newCategory.mid(main.size() + 1));
}

void removeCategory(CategoryList& list, const QString& category)
{
    list.remove(category);
    // A subcategory removes only itself.
    if (category.contains(u':'))
        return;
    const QString prefix = category + u':';
    QStringList subs;
    for (const QString& e : list.entries())
        if (e.startsWith(prefix))
            subs << e;
    for (const QString& e : subs)
        list.remove(e);
}

int countBookingsUsing(const TableFile& table, const QString& category)
{
    // Old and new are the same here because only matching is needed.
    const Renamer r(category, category);
    const TableFile::FieldRef fields[2] = {table.fieldRef(fields::category), table.fieldRef(fields::parts)};
    QByteArrayView views[2];
    int count = 0;
    for (const QByteArray& line : table.rows) {
        table.lineValueViews(line, fields, 2, views);
        // A booking counts once, even when its category and several parts match.
        if (r.matches(views[0]) || (!views[1].isEmpty() && r.partsMatch(views[1])))
            ++count;
    }
    return count;
}

int renameInBookings(TableFile& table, const QString& oldCategory, const QString& newCategory)
{
    const Renamer r(oldCategory, newCategory);
    const TableFile::FieldRef fields[2] = {table.fieldRef(fields::category), table.fieldRef(fields::parts)};
    QByteArrayView views[2];
    int count = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        table.lineValueViews(table.rows.at(row), fields, 2, views);
        // The views point into the line: build the new values before changing it.
        const bool category = r.matches(views[0]);
        const QByteArray newCategoryValue = category ? r.renamed(views[0]) : QByteArray();
        QByteArray parts;
        const bool inParts = !views[1].isEmpty() && r.renameParts(views[1], &parts);
        if (category)
            table.setValueUtf8(fields[0], newCategoryValue, row);
        if (inParts)
            table.setValueUtf8(fields[1], parts, row);
        // The count is per booking, not per value changed.
        if (category || inParts)
            ++count;
    }
    return count;
}

} // namespace categories
