// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tablefile/qm_csv.h"

#include <unordered_map>

// TcsvList::setValueUtf8 for a pass over many rows, such as the running balance. The rows of
// a load share a few large blocks instead of an allocation each; writing a value through
// QByteArray would copy every such row out of its block. The writer writes a value of
// unchanged length in place where the row's block is used by this table's rows alone, each
// once; any other row goes through setValueUtf8. Nothing but the writer may change the
// table's rows while it lives.
class TcsvRowWriter
{
public:
    explicit TcsvRowWriter(TcsvList& table);
    void setValueUtf8(const TcsvList::FieldRef& field, QByteArrayView value, int row);
    // The same where the caller already found the field's old value in the row: it starts at
    // byte `at` and has oldLength bytes (at -1: the row has no such item).
    void setFoundValue(const TcsvList::FieldRef& field, int row, qsizetype at, qsizetype oldLength,
                       QByteArrayView value);

private:
    bool exclusive(const void* header);

    TcsvList& m_table;
    std::unordered_map<const void*, bool> m_exclusive; // per shared block
    // Rows are mostly written in table order, so the block of the last row is asked first.
    const void* m_lastHeader = nullptr;
    bool m_lastExclusive = false;
};
