// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <unordered_map>

// TableFile::setValueUtf8 for a pass over many rows, such as the running balance. The rows of
// a load share a few large blocks instead of an allocation each; writing a value through
// QByteArray would copy every such row out of its block. The writer writes a value of
// unchanged length in place where the row's block is used by this table's rows alone, each
// once; any other row goes through setValueUtf8. Nothing but the writer may change the
// table's rows while it lives.
class TableRowWriter
{
public:
    explicit TableRowWriter(TableFile& table);
    void setValueUtf8(const TableFile::FieldRef& field, QByteArrayView value, int row);
    // The same where the caller already found the field's old value in the row: it starts at
    // byte `at` and has oldLength bytes (at -1: the row has no such item).
    void setFoundValue(const TableFile::FieldRef& field, int row, qsizetype at, qsizetype oldLength,
                       QByteArrayView value);

private:
    bool exclusive(const void* header);

    TableFile& m_table;
    std::unordered_map<const void*, bool> m_exclusive; // per shared block
    // rows are mostly written in table order, so the block of the last row is asked first.
    const void* m_lastHeader = nullptr;
    bool m_lastExclusive = false;
};
