// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/IniFile.h"

#include "core/base/Errors.h"
#include "core/storage/SafeFileWriter.h"

#include <QFile>

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace {

// SimpleIni drops what it cannot parse (a line without "=", a section line without "]") and the
// comments after the last entry. We carry them through as comments with a marker and as the
// comment of a closing section, and take both away again when writing.
const char kForeignMark[] = ";\x7F";
// protect() appends a section of this name after everything else, so that comments after the last
// entry belong to a section; unprotect() drops its header line again.
const char kTailSection[] = "\x7F";

bool isCommentOrBlank(const QByteArray& trimmed)
{
    // SimpleIni keeps blank, ';' and '#' lines itself, so they need no marker.
    return trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool isParsedLine(const QByteArray& trimmed)
{
    // A section line counts as parsed only with a ']' after the '[': "[Allgemein" has none, so it
    // gets the marker.
    if (trimmed.startsWith('['))
        return trimmed.indexOf(']') > 0;
    const qsizetype eq = trimmed.indexOf('=');
    // The '=' must follow at least one character: "=wert" has eq 0 and is marked as foreign.
    return eq > 0;
}

QByteArray protect(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() + 64);
    // A trailing '\r' is cut off, so a file with CR LF line ends is written back with LF alone.
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (!isCommentOrBlank(trimmed) && !isParsedLine(trimmed))
            out += kForeignMark;
        out += line;
        out += '\n';
    }
    out += '[';
    out += kTailSection;
    out += "]\n";
    return out;
}

QByteArray unprotect(const std::string& saved)
{
    QByteArray out;
    out.reserve(qsizetype(saved.size()));
    const QByteArray tailLine = QByteArray("[") + kTailSection + "]";
    for (const QByteArray& line : QByteArray::fromStdString(saved).split('\n')) {
        if (line == tailLine)
            continue;
        // sizeof includes the terminating zero, hence the minus one to get the marker's length.
        out += line.startsWith(kForeignMark) ? line.mid(qsizetype(sizeof kForeignMark) - 1) : line;
        out += '\n';
    }
    // split() leaves one empty piece after the last line end
    out.chop(1);
    // Several blank lines at the end shrink to one line end: "a=1\n\n\n" becomes "a=1\n".
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

} // namespace

struct IniFile::Impl
{
    QString fileName;
    CSimpleIniA ini;
};

IniFile::IniFile(const QString& fileName)
    : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    // Values stay the bytes of the file, pairs are written "key=value" without blanks, and writing
    // a key again replaces its one value.
    d->ini.SetUnicode(false);
    d->ini.SetSpaces(false);
    d->ini.SetMultiKey(false);
    // "<<<" at the start of a value is text to us, not the start of a block of lines.
    d->ini.SetMultiLine(false);
    QFile file(fileName);
    // When the file is missing or cannot be read, nothing is loaded: every read gives its default,
    // and save() writes a new file.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = protect(file.readAll());
        d->ini.LoadData(data.constData(), size_t(data.size()));
    }
}

IniFile::~IniFile() = default;

QString IniFile::fileName() const
{
    return d->fileName;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    // The nullptr default tells a missing key apart from one with an empty value.
    const char* v = d->ini.GetValue(s.constData(), k.constData(), nullptr);
    return v ? QString::fromUtf8(v) : def;
}

QByteArray IniFile::readRaw(const QString& section, const QString& key) const
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const char* v = d->ini.GetValue(s.constData(), k.constData(), nullptr);
    return v ? QByteArray(v) : QByteArray();
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    if (!hasKey(section, key))
        return def;
    // Blanks and letter case are ignored: " TRUE " reads as true, while "ja" gives def.
    const QString v = readString(section, key).trimmed().toLower();
    if (v == u"1" || v == u"true")
        return true;
    if (v == u"0" || v == u"false")
        return false;
    return def;
}

int IniFile::readInt(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // A missing key reads as an empty string, which toInt rejects, so def is returned; " 42 "
    // gives 42.
    const int v = readString(section, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    return d->ini.GetValue(s.constData(), k.constData(), nullptr) != nullptr;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeRaw(section, key, value.toUtf8());
}

void IniFile::writeRaw(const QString& section, const QString& key, const QByteArray& value)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    d->ini.SetValue(s.constData(), k.constData(), value.constData());
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeRaw(section, key, value ? "1" : "0");
}

void IniFile::writeInt(const QString& section, const QString& key, int value)
{
    writeRaw(section, key, QByteArray::number(value));
}

void IniFile::save() const
{
    std::string text;
    // Everything is formatted into memory first, so a formatting failure leaves the file on disk
    // untouched.
    if (d->ini.Save(text) < 0)
        throw FileError(QStringLiteral("Die Einstellungen konnten nicht aufbereitet werden."));
    writeFileSafely(d->fileName, unprotect(text));
}
