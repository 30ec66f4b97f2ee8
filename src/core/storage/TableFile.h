// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One field definition of a table file: the name and the number as written in the file.
struct TableFieldDef
{
    QString name;
    QString number;
};

// What a table knows of the file it was last loaded from or saved to: enough to tell whether
// another program has written that file since.
struct TableFileStamp
{
    QString path;        // absolute; empty when the table came from no file
    qint64 size = -1;
    qint64 mtimeNs = 0;  // modification time, nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;
    qint64 takenNs = 0;  // when the stamp was taken
    QByteArray hash;     // of the whole file as loaded or written
};

// A table file held in memory. Record lines stay text and are searched on every access:
// an item is field number, value separator, value; items are joined by the item separator.
//
// rows holds the record lines as UTF-8 (a million bookings must fit in little memory); the
// file on disk is Windows-1252. Callers add and remove whole rows on rows directly.
class TableFile
{
public:
    static constexpr char kMagic[] = "@csv-quellmark-file";
    static constexpr char kFieldDefMarker[] = "@csv-fielddef";
    static constexpr char kDataMarker[] = "@csv-datalist";

    explicit TableFile(char itemSeparator = '\x01', char valueSeparator = '\x08');

    QList<QByteArray> rows;          // record lines, UTF-8
    QStringList headerLines;         // every line before the data marker, the magic line first
    std::vector<TableFieldDef> fieldDefs;
    char itemSeparator;
    char valueSeparator;

    // Discards everything and makes a table whose fields are the names (joined by 0x01).
    void newTable(const QString& nameList);
    // False when the file is not a table file; throws FileError when it cannot be read, also
    // when there is not enough memory for it (outOfMemoryText). Either way a failed load
    // leaves the table as it was. The required names (joined by 0x01) exist afterwards.
    bool loadFromFile(const QString& fileName, const QString& requiredNames = QString());
    // For a job that needs few of the rows: the load keeps only the record lines (UTF-8, as
    // rows hold them) the filter passes. The filter is made once the header is read, so that it
    // can look fields up in the table being loaded (a scratch table, gone after the load). A
    // table loaded this way holds part of its file, and every save of it is refused.
    using RowFilter = std::function<bool(QByteArrayView line)>;
    using RowFilterMaker = std::function<RowFilter(const TableFile& table)>;
    bool loadFromFile(const QString& fileName, const QString& requiredNames, const RowFilterMaker& makeFilter);
    // True after a load that kept only some rows; newTable and a full load end it.
    bool isPartial() const { return m_partial; }
    static QString partialSaveText(const QString& fileName);
    // "Die Datei "<name>" kann nicht geöffnet werden: Nicht genug Arbeitsspeicher"
    static QString outOfMemoryText(const QString& fileName);
    // For tests: asked with the size before each large allocation of a load; it may throw
    // std::bad_alloc as a failed allocation would. Never set outside tests.
    static void setLoadAllocationHook(std::function<void(qint64 bytes)> hook);
    // Replaces the file through the safe write; the old file survives any failure, which throws
    // FileError (also for a table that holds only part of its file: partialSaveText). When fileName is the file the table was loaded from or last saved to and
    // another program has written it since, nothing is written: ChangedOutsideError. The save
    // never changes the rows; beforeRow, when given, is called with each row's index just before
    // that row is written, and may change that row (and only that row) in place.
    bool saveToFile(const QString& fileName, const std::function<void(int row)>& beforeRow = {}) const;
    // Throws ChangedOutsideError when fileName is the table's file and it changed on disk.
    void checkUnchangedOnDisk(const QString& fileName) const;
    // The file this table mirrors; newTable forgets it.
    const TableFileStamp& fileStamp() const { return m_stamp; }
    static QString changedOutsideText(const QString& fileName);
    void addFieldDef(const QString& line);
    // Defines the field as a load defines a required name the file lacks: the number after the
    // count of definitions (or the next free one), its line right after "@csv-fielddef". False
    // when the table defines it already.
    bool requireField(const QString& name);
    // Takes back what requireField added: the definition and its header line.
    void dropField(const QString& name);

    // setValue, setLineValue, appendValue and setValueUtf8 refuse a value that holds a line
    // break or one of the two separators: it would break the line or shift the fields of the
    // row. They throw ZwError with this text and change nothing.
    static QString badValueText(const QString& name);
    // True when the value could not be stored in a record line of this table.
    bool isBadValue(QStringView value) const;

    QString fieldNumber(const QString& name) const;
    QString value(const QString& name, int row) const;
    QString setValue(const QString& name, const QString& value, int row);
    void setLineValue(QString& line, const QString& name, const QString& value) const;
    // The same on a UTF-8 record line, as the rows hold them.
    void setLineValue(QByteArray& line, const QString& name, const QString& value) const;
    QString fieldNameList() const;
    void appendValue(QString& line, const QString& name, const QString& value) const;

    int rowCount() const { return int(rows.size()); }
    QString rowText(int row) const { return QString::fromUtf8(rows.at(row)); }
    void appendRow(const QString& line) { rows.append(line.toUtf8()); }

    // Fast access for loops over many rows: look the field up once, then read views of the
    // stored UTF-8 values without copying.
    struct FieldRef
    {
        QByteArray nr; // empty when the field is not defined
        bool isValid() const { return !nr.isEmpty(); }
    };
    FieldRef fieldRef(const QString& name) const;
    QByteArrayView valueView(const FieldRef& field, int row) const;
    QByteArrayView lineValueView(const FieldRef& field, QByteArrayView line) const;
    // The values of several fields of one line, found in one pass over the line: views[i] is
    // the value of fields[i], empty where the line has no item for it.
    void lineValueViews(QByteArrayView line, const FieldRef* fields, int count, QByteArrayView* views) const;
    // setValue for loops: the value is UTF-8 and, when its length is unchanged, replaced in place.
    void setValueUtf8(const FieldRef& field, QByteArrayView value, int row);

private:
    mutable TableFileStamp m_stamp;
    bool m_partial = false;

    bool loadFile(const QString& fileName, const QString& requiredNames, const RowFilterMaker& makeFilter);

    int findDef(const QString& name) const;
    qsizetype fieldDefMarkerLine() const;
    void checkValue(const QString& name, QStringView value) const;
    QString nameOfNumber(const QString& nr) const;
    // Start and end of the value of item nr in line; false when the line has no such item.
    bool findItem(QByteArrayView line, QByteArrayView nr, qsizetype& begin, qsizetype& end) const;
    void setLineValueUtf8(QByteArray& line, const QByteArray& nr, const QByteArray& value) const;
};
