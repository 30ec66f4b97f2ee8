// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/TableRowWriter.h"

#include "core/base/LargePages.h"

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif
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

constexpr size_t kMostGathered = 0x7fff0000; // bytes of values an int offset reaches
constexpr char kPackedChars[] = "0123456789,-.";

int packedCode(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return c == ',' ? 10 : c == '-' ? 11 : c == '.' ? 12 : -1;
}

constexpr size_t kReleaseEvery = 64 * 1024;   // gathered rows

} // namespace

TableRowWriter::TableRowWriter(TableFile& table, GrownRows grownRows, int batchRows)
    : m_table(table)
    , m_grownRows(grownRows)
    , m_batchRows(size_t(std::max(1, batchRows)))
    , m_nextLook(m_batchRows)
{
    m_table.rows.detach();
    const QList<QByteArray>& rows = std::as_const(m_table.rows);
    for (const QByteArray& row : rows)
        if (insideBlock(row))
            m_blocks.try_emplace(headerOf(row));
    // A block is the table's alone when its references are the table's rows, and each row is
    // there once: rows met in table order lie at rising addresses unless one was copied into
    // another place of the list.
    const void* lastBlock = nullptr;
    Block* last = nullptr;
    for (const QByteArray& row : rows) {
        const void* header = headerOf(row);
        if (!header)
            continue;
        if (header != lastBlock) {
            const auto it = m_blocks.find(header);
            if (it == m_blocks.end())
                continue;
            lastBlock = header;
            last = &it->second;
            if (last->rows == 0)
                last->exclusive = true;
        }
        Block& b = *last;
        ++b.rows;
        if (b.end && b.end > row.constData())
            b.exclusive = false;
        if (!b.first)
            b.first = row.constData();
        b.end = row.constData() + row.size() + 1; // with the NUL behind the row
    }
    for (auto& [header, b] : m_blocks) {
        const int refs = static_cast<const QArrayData*>(header)->ref_.loadRelaxed();
        b.exclusive = b.exclusive && refs == b.rows;
    }
    if (m_grownRows == GrownRows::Gathered) {
        // Which rows lie in which piece of each block, so that a piece is given back as soon as
        // its last row has moved.
        for (auto& [header, b] : m_blocks) {
            if (!b.exclusive)
                continue;
            b.pieceBase = quintptr(b.first) & ~(kPiece - 1);
            b.rowsInPiece.assign(size_t((quintptr(b.end) - 1 - b.pieceBase) / kPiece + 1), 0);
        }
        lastBlock = nullptr;
        for (const QByteArray& row : rows) {
            const void* header = headerOf(row);
            if (!header)
                continue;
            if (header != lastBlock) {
                const auto it = m_blocks.find(header);
                if (it == m_blocks.end())
                    continue;
                last = &it->second;
                lastBlock = header;
            }
            if (last->rowsInPiece.empty())
                continue;
            const quintptr from = (quintptr(row.constData()) - last->pieceBase) / kPiece;
            const quintptr to = (quintptr(row.constData()) + quintptr(row.size()) - last->pieceBase) / kPiece;
            for (quintptr p = from; p <= to; ++p)
                ++last->rowsInPiece[size_t(p)];
        }
    }
}

bool TableRowWriter::exclusive(const void* header)
{
    if (!header)
        return false;
    if (header != m_lastHeader) {
        const auto it = m_blocks.find(header);
        m_lastHeader = header;
        m_lastExclusive = it != m_blocks.end() && it->second.exclusive;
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
    bool plain = true;
    for (char c : value)
        plain = plain && c != '\n' && c != '\r' && c != m_table.itemSeparator && c != m_table.valueSeparator;
    // A row set again while its earlier value waits: the new value waits behind it.
    const bool waiting = !m_waiting.empty() && m_waiting[size_t(row)];
    if (!waiting && field.isValid() && at >= 0 && oldLength == value.size() && plain
        && exclusive(headerOf(current))) {
        // Nobody else sees these bytes: no copy.
        std::memcpy(const_cast<char*>(current.constData()) + at, value.data(), size_t(value.size()));
        return;
    }
    if (m_grownRows == GrownRows::Gathered && field.isValid() && plain) {
        if (!waiting && (at >= 0 ? QByteArrayView(current).sliced(at, oldLength) == value : value.isEmpty()))
            return; // unchanged
        gather(field, row, value);
        return;
    }
    m_table.setValueUtf8(field, value, row); // also refuses a value that is not plain
}

void TableRowWriter::gather(const TableFile::FieldRef& field, int row, QByteArrayView value)
{
    if (!m_gathered.empty() && (field.nr != m_field.nr || m_values.size() + size_t(value.size()) + 5 > kMostGathered))
        finish();
    m_field = field;
    if (m_gathered.capacity() == 0) {
        // Room for every row at once: growing by copies would hold the old and the new room
        // together. Room never written costs nothing.
        const size_t rows = size_t(m_table.rowCount());
        m_gathered.reserve(rows);
        m_values.reserve(rows * 16);
        m_waiting.assign(rows, false);
    }
    m_gathered.push_back({row, int(m_values.size())});
    m_waiting[size_t(row)] = true;
    // Amounts, the usual values, at two characters a byte: a million of them are held at once.
    bool packable = value.size() < 0x80;
    for (char c : value)
        packable = packable && packedCode(c) >= 0;
    if (packable) {
        m_values.push_back(char(value.size()));
        for (qsizetype i = 0; i < value.size(); i += 2) {
            const int high = packedCode(value[i]);
            const int low = i + 1 < value.size() ? packedCode(value[i + 1]) : 0;
            m_values.push_back(char(high << 4 | low));
        }
    } else {
        if (value.size() < 0x7f) {
            m_values.push_back(char(0x80 + value.size()));
        } else {
            m_values.push_back(char(0xff));
            const qint32 n = qint32(value.size());
            m_values.insert(m_values.end(), reinterpret_cast<const char*>(&n), reinterpret_cast<const char*>(&n) + 4);
        }
        m_values.insert(m_values.end(), value.begin(), value.end());
    }
    // Rows gathered close together in the table (a walk in date order through a ledger entered
    // in date order) are written in batches: the old blocks then empty while the walk goes on,
    // and nothing is held for a million rows. Rows from all over the table wait for the end,
    // as the old blocks would stay until then anyway.
    if (m_gathered.size() >= m_nextLook) {
        const auto [low, high] = std::minmax_element(m_gathered.begin(), m_gathered.end(),
                                                     [](const Gathered& a, const Gathered& b) { return a.row < b.row; });
        if (size_t(high->row - low->row) < 4 * m_gathered.size())
            writeBatch(false);
        m_nextLook = m_gathered.size() + m_batchRows;
    }
}

void TableRowWriter::finish()
{
    writeBatch(true);
}

void TableRowWriter::writeBatch(bool last)
{
    if (m_gathered.empty())
        return;
    // In table order: the new blocks then hold the rows in table order, as a load does, and the
    // old blocks empty from front to back.
    // A row set twice: its values in the order they were set (their place in m_values).
    const auto byRow = [](const Gathered& a, const Gathered& b) { return a.row != b.row ? a.row < b.row : a.at < b.at; };
    if (!std::is_sorted(m_gathered.begin(), m_gathered.end(), byRow))
        std::sort(m_gathered.begin(), m_gathered.end(), byRow);
    // What is read goes back to the system as the rows it held take their new room. Rows are
    // read in table order; the values, gathered in walk order, behind the first one still to
    // be read.
    // A block of its own for each batch, so that its rows lie in table order as in a load.
    qsizetype need = 0;
    for (const Gathered& g : m_gathered) {
        const unsigned char head = static_cast<unsigned char>(m_values[size_t(g.at)]);
        qint32 length = head < 0x80 ? head : head - 0x80;
        if (head == 0xff)
            std::memcpy(&length, m_values.data() + g.at + 1, 4);
        need += std::as_const(m_table.rows)[g.row].size() + length + m_field.nr.size() + 3;
    }
    newBlock(need);
    const size_t pieces = last ? (m_gathered.size() + kReleaseEvery - 1) / kReleaseEvery : 0;
    std::vector<int> valuesStillRead(pieces + 1, int(m_values.size()));
    for (size_t p = pieces; p-- > 0;) {
        int first = valuesStillRead[p + 1];
        for (size_t i = p * kReleaseEvery; i < std::min(m_gathered.size(), (p + 1) * kReleaseEvery); ++i)
            first = std::min(first, m_gathered[i].at);
        valuesStillRead[p] = first;
    }
    for (size_t i = 0; i < m_gathered.size(); ++i) {
        const Gathered& g = m_gathered[i];
        if (last && i > 0 && i % kReleaseEvery == 0) {
            releasePages(m_gathered.data(), qsizetype(i * sizeof(Gathered)));
            releasePages(m_values.data(), qsizetype(valuesStillRead[i / kReleaseEvery]));
        }
        // A row set twice keeps the last value.
        if (i + 1 < m_gathered.size() && m_gathered[i + 1].row == g.row)
            continue;
        m_waiting[size_t(g.row)] = false;
        const char* p = m_values.data() + g.at;
        const unsigned char head = static_cast<unsigned char>(*p++);
        if (head < 0x80) {
            char text[0x80];
            for (int i = 0; i < head; ++i)
                text[i] = kPackedChars[(static_cast<unsigned char>(p[i / 2]) >> (i % 2 ? 0 : 4)) & 0xf];
            writeGathered(g.row, QByteArrayView(text, head));
            continue;
        }
        qsizetype n = head - 0x80;
        if (head == 0xff) {
            qint32 length = 0;
            std::memcpy(&length, p, 4);
            n = length;
            p += 4;
        }
        writeGathered(g.row, QByteArrayView(p, n));
    }
    m_gathered.clear();
    m_values.clear();
    if (!last)
        return;
    m_gathered.shrink_to_fit();
    m_values.shrink_to_fit();
    m_waiting = std::vector<bool>();
    m_block = QByteArray();
    m_out = nullptr;
    m_limit = nullptr;
#ifdef __GLIBC__
    // Freed room amid the heap stays with the process until it is asked back.
    malloc_trim(0);
#endif
}

void TableRowWriter::newBlock(qsizetype size)
{
    QByteArray block(size, Qt::Uninitialized);
    char* const base = block.data(); // once: data() on the shared block would detach it
    adviseLargePages(base, size);
    m_block = std::move(block);
    m_out = base;
    m_limit = base + size;
}

void TableRowWriter::writeGathered(int row, QByteArrayView value)
{
    const QByteArray& current = std::as_const(m_table.rows)[row];
    const QByteArrayView old = m_table.lineValueView(m_field, current);
    const QByteArrayView line(current);
    const qsizetype size = old.isNull() ? line.size() + (line.isEmpty() ? 0 : 1) + m_field.nr.size() + 1 + value.size()
                                        : line.size() - old.size() + value.size();
    // The new row is put together as setValueUtf8 does it.
    if (m_limit - m_out < size + 1)
        newBlock(std::max<qsizetype>(size + 1, 1024 * 1024)); // only if the room was counted short
    char* const begin = m_out;
    char* out = begin;
    auto put = [&out](QByteArrayView bytes) {
        if (!bytes.isEmpty())
            std::memcpy(out, bytes.data(), size_t(bytes.size()));
        out += bytes.size();
    };
    if (old.isNull()) {
        put(line);
        if (!line.isEmpty())
            *out++ = m_table.itemSeparator;
        put(m_field.nr);
        *out++ = m_table.valueSeparator;
        put(value);
    } else {
        const qsizetype at = old.data() - line.data();
        put(line.first(at));
        put(value);
        put(line.sliced(at + old.size()));
    }
    *out = '\0';
    m_out = out + 1;

    const void* header = headerOf(current);
    const char* oldBegin = current.constData();
    const char* oldEnd = oldBegin + current.size() + 1;
    QByteArray::DataPointer& block = m_block.data_ptr();
    block.d_ptr()->ref();
    m_table.rows[row] = QByteArray(QByteArray::DataPointer(block.d_ptr(), begin, size));
    leaveBlock(header, oldBegin, oldEnd);
}

// The row [begin, end) has left the block. The block itself goes with its last row; before, a
// piece whose rows have all left is given back, unless someone beside the table's rows still
// holds the block.
void TableRowWriter::leaveBlock(const void* header, const char* begin, const char* end)
{
    const auto it = m_blocks.find(header);
    if (it == m_blocks.end())
        return;
    Block& b = it->second;
    if (--b.rows == 0) {
        // Freed with that row: the address may come back for another block.
        if (m_lastHeader == header)
            m_lastHeader = nullptr;
        m_blocks.erase(it);
        return;
    }
    if (b.rowsInPiece.empty())
        return;
    const int refs = static_cast<const QArrayData*>(header)->ref_.loadRelaxed();
    if (refs != b.rows) {
        b.rowsInPiece.clear(); // held elsewhere too: its bytes stay
        return;
    }
    const quintptr from = (quintptr(begin) - b.pieceBase) / kPiece;
    const quintptr to = (quintptr(end) - 1 - b.pieceBase) / kPiece;
    for (quintptr p = from; p <= to; ++p) {
        if (--b.rowsInPiece[size_t(p)] != 0)
            continue;
        // Only whole pages between the first and the last row: the block's head stays.
        const quintptr lo = std::max(b.pieceBase + p * kPiece, quintptr(b.first));
        const quintptr hi = std::min(b.pieceBase + (p + 1) * kPiece, quintptr(b.end));
        releasePages(reinterpret_cast<void*>(lo), qsizetype(hi - lo));
    }
}
