// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One field definition of a table file: the name and the number as written in the file.
struct TCSVFieldDef
{
    QString Name;
    QString Nr;
};

// A table file held in memory. Record lines stay text and are searched on every access:
// an item is field number, value separator, value; items are joined by the item separator.
//
// Rows holds the record lines as UTF-8 (a million bookings must fit in little memory); the
// file on disk is Windows-1252. Callers add and remove whole rows on Rows directly.
class TcsvList
{
public:
    static constexpr char kMagic[] = "@csv-quellmark-file";
    static constexpr char kFieldDefMarker[] = "@csv-fielddef";
    static constexpr char kDataMarker[] = "@csv-datalist";

    explicit TcsvList(char itemSeparator = '\x01', char valueSeparator = '\x08');

    QList<QByteArray> Rows;          // record lines, UTF-8
    QStringList HeaderLines;         // every line before the data marker, the magic line first
    std::vector<TCSVFieldDef> FieldDefs;
    char ItemSeparator;
    char ValueSeparator;

    // Discards everything and makes a table whose fields are the names (joined by 0x01).
    void NewTable(const QString& nameList);
    // False when the file is not a table file; throws FileError when it cannot be read.
    // Either way a failed load leaves the table as it was. The required names (joined by 0x01)
    // exist afterwards.
    bool LoadFromFile(const QString& fileName, const QString& requiredNames = QString());
    // Replaces the file through a temporary file in the same folder; the old file survives
    // any failure, which throws FileError. The table is never changed.
    bool SaveToFile(const QString& fileName) const;
    void AddFieldDef(const QString& line);

    QString FieldNumber(const QString& name) const;
    QString GetValue(const QString& name, int row) const;
    QString SetValue(const QString& name, const QString& value, int row);
    void SetLineValue(QString& line, const QString& name, const QString& value) const;
    QString FieldNameList() const;
    void AppendValue(QString& line, const QString& name, const QString& value) const;

    int rowCount() const { return int(Rows.size()); }
    QString rowText(int row) const { return QString::fromUtf8(Rows.at(row)); }
    void appendRow(const QString& line) { Rows.append(line.toUtf8()); }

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
    // SetValue for loops: the value is UTF-8 and, when its length is unchanged, replaced in place.
    void setValueUtf8(const FieldRef& field, QByteArrayView value, int row);

private:
    int findDef(const QString& name) const;
    // Start and end of the value of item nr in line; false when the line has no such item.
    bool findItem(QByteArrayView line, QByteArrayView nr, qsizetype& begin, qsizetype& end) const;
    void setLineValueUtf8(QByteArray& line, const QByteArray& nr, const QByteArray& value) const;
};
