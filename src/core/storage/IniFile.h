// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The settings file: plain key=value INI, keys compared without regard to letter case. Bytes,
// sections and lines of other writers are kept as they are. Each use opens the file, reads or
// changes values and, when something was written, saves it again; no handle stays open.
class IniFile
{
public:
    explicit IniFile(const QString& fileName); // reads the file when it exists
    ~IniFile();

    QString fileName() const;

    // Values are UTF-8 text in the file, except where a caller reads raw bytes.
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    QByteArray readRaw(const QString& section, const QString& key) const;
    bool readBool(const QString& section, const QString& key, bool def) const; // "1"/"0", "true"/"false"
    int readInt(const QString& section, const QString& key, int def) const;
    bool hasKey(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeRaw(const QString& section, const QString& key, const QByteArray& value);
    void writeBool(const QString& section, const QString& key, bool value); // writes "1" or "0"
    void writeInt(const QString& section, const QString& key, int value);

    // Writes the file through the safe write. FileError with the message naming the file and
    // the cause when it cannot.
    void save() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
