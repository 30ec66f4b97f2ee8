// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/TableRowWriter.h"

#include <cstring>
#include <utility>

namespace {

const QArrayData* headerOf(const QByteArray& row)
{
    return const_cast<QByteArray&>(row).data_ptr().d_ptr(); // only read
}

// A row that shares an allocation with others and does not start it: it lies in a block.
bool insideBlock(const QByteArray& row)
{
    QByteArray::DataPointer& p = const_cast<QByteArray&>(row).data_ptr(); // only read
    return p.d_ptr() && p.d_ptr()->isShared() && p.freeSpaceAtBegin() > 0;
}

} // namespace

TableRowWriter::TableRowWriter(TableFile& table)
    : m_table(table)
{
    m_table.rows.detach();
    const QList<QByteArray>& rows = std::as_const(m_table.rows);
    struct Seen
    {
        int count = 0;
        const char* last = nullptr;
        bool ordered = true;
    };
    std::unordered_map<const void*, Seen> seen;
    for (const QByteArray& row : rows)
        if (insideBlock(row))
            seen.try_emplace(headerOf(row));
    // A block is the table's alone when its references are the table's rows, and each row is
    // there once: rows met in table order lie at rising addresses unless one was copied into
    // another place of the list.
    const void* lastBlock = nullptr;
    Seen* lastSeen = nullptr;
    for (const QByteArray& row : rows) {
        const void* header = headerOf(row);
        if (!header)
            continue;
        if (header != lastBlock) {
            const auto it = seen.find(header);
            if (it == seen.end())
                continue;
            lastBlock = header;
            lastSeen = &it->second;
        }
        Seen& s = *lastSeen;
        ++s.count;
        if (s.last && s.last >= row.constData())
            s.ordered = false;
        s.last = row.constData();
    }
    for (const auto& [block, s] : seen) {
        const int refs = static_cast<const QArrayData*>(block)->ref_.loadRelaxed();
        m_exclusive.emplace(block, s.ordered && refs == s.count);
    }
}

bool TableRowWriter::exclusive(const void* header)
{
    if (!header)
        return false;
    if (header != m_lastHeader) {
        const auto it = m_exclusive.find(header);
        m_lastHeader = header;
        m_lastExclusive = it != m_exclusive.end() && it->second;
    }
    return m_lastExclusive;
}

void TableRowWriter::setValueUtf8(const TableFile::FieldRef& field, QByteArrayView value, int row)
{
    const QByteArrayView old = field.isValid() ? m_table.lineValueView(field, std::as_const(m_table.rows)[row])
                                               : QByteArrayView();
    const char* begin = std::as_const(m_table.rows)[row].constData();
    setFoundValue(field, row, old.isNull() ? -1 : old.data() - begin, old.size(), value);
}

void TableRowWriter::setFoundValue(const TableFile::FieldRef& field, int row, qsizetype at, qsizetype oldLength,
                                  QByteArrayView value)
{
    const QByteArray& current = std::as_const(m_table.rows)[row];
    if (field.isValid() && at >= 0 && oldLength == value.size() && exclusive(headerOf(current))) {
        bool plain = true;
        for (char c : value)
            plain = plain && c != '\n' && c != '\r' && c != m_table.itemSeparator && c != m_table.valueSeparator;
        if (plain) {
            // Nobody else sees these bytes: no copy.
            std::memcpy(const_cast<char*>(current.constData()) + at, value.data(), size_t(value.size()));
            return;
        }
    }
    m_table.setValueUtf8(field, value, row);
}
