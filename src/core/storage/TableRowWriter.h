// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/storage/TableFile.h"

#include <unordered_map>
#include <vector>

// TableFile::setValueUtf8 for a pass over many rows, such as the running balance. The rows of
// a load share a few large blocks instead of an allocation each; writing a value through
// QByteArray would copy every such row out of its block. The writer writes a value of
// unchanged length in place where the row's block is used by this table's rows alone, each
// once; any other row goes through setValueUtf8. Nothing but the writer may change the
// table's rows while it lives.
//
// A writer made with GrownRows::Gathered instead gathers the rows that change length and
// writes them in table order into new shared blocks: no allocation of their own, and the part
// of an old block whose rows all moved goes back to the system at once. A ledger whose rows
// carry no balance yet then takes no more memory than one that does. Rows gathered close
// together are written in batches on the way, rows spread over the table by finish(); until
// then such rows hold their old value.
class TableRowWriter
{
public:
    enum class GrownRows { EachAtOnce, Gathered };
    // batchRows: gathered rows between two looks whether they lie close enough for a batch.
    explicit TableRowWriter(TableFile& table, GrownRows grownRows = GrownRows::EachAtOnce, int batchRows = 65536);
    void setValueUtf8(const TableFile::FieldRef& field, QByteArrayView value, int row);
    // The same where the caller already found the field's old value in the row: it starts at
    // byte `at` and has oldLength bytes (at -1: the row has no such item).
    void setFoundValue(const TableFile::FieldRef& field, int row, qsizetype at, qsizetype oldLength,
                       QByteArrayView value);
    // Gathered: writes the gathered rows. Call it also when the pass stopped half-way, so that
    // the rows passed hold what was set for them.
    void finish();

private:
    // A block of loaded (or gathered) rows, cut into pieces of 2 MiB for the release.
    struct Block
    {
        bool exclusive = false;
        int rows = 0;               // the rows of the table that still lie in it
        const char* first = nullptr; // the rows lie in [first, end)
        const char* end = nullptr;
        std::vector<int> rowsInPiece; // per piece of kPiece bytes from pieceBase
        quintptr pieceBase = 0;
    };
    struct Gathered
    {
        int row;
        int at; // in m_values: below 0x80 the length of a value packed two characters a byte;
                // 0x80 + the length, or 0xff and four bytes of length, before the value itself
    };
    static constexpr quintptr kPiece = 2 * 1024 * 1024;

    bool exclusive(const void* header);
    void gather(const TableFile::FieldRef& field, int row, QByteArrayView value);
    void writeGathered(int row, QByteArrayView value);
    void writeBatch(bool last);
    void newBlock(qsizetype size);
    void leaveBlock(const void* header, const char* begin, const char* end);

    TableFile& m_table;
    const GrownRows m_grownRows;
    std::unordered_map<const void*, Block> m_blocks;
    // rows are mostly written in table order, so the block of the last row is asked first.
    const void* m_lastHeader = nullptr;
    bool m_lastExclusive = false;
    // Gathered rows: the field, the rows and their values.
    TableFile::FieldRef m_field;
    std::vector<Gathered> m_gathered;
    std::vector<char> m_values;
    std::vector<bool> m_waiting; // per row: gathered, not written yet
    const size_t m_batchRows;
    size_t m_nextLook;
    // Where gathered rows are written: the current block and its free part.
    QByteArray m_block;
    char* m_out = nullptr;
    const char* m_limit = nullptr;
};
