// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include <cstdio>

namespace cli {

QTextStream& out()
{
    static QTextStream s(stdout);
    s.setEncoding(QStringConverter::Utf8);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    s.setEncoding(QStringConverter::Utf8);
    return s;
}

QString escape(const QString& value)
{
    QString r;
    r.reserve(value.size());
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == u'\\')
            r += QStringLiteral("\\x") + QStringLiteral("%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            r += c;
    }
    return r;
}

int usage(const QString& text)
{
    err() << text;
    err().flush();
    return 2;
}

} // namespace cli
