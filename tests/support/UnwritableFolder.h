// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Makes every write into the folder of fileName fail, also for root (tests run as root, for
// whom file modes are no obstacle): the folder is moved aside and a plain file takes its name.
// The files stay readable at movedFile(); the folder comes back when this goes.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString& fileName)
        : m_folder(QFileInfo(fileName).absolutePath())
        , m_moved(m_folder + QStringLiteral(".beiseite"))
    {
        m_ok = QDir().rename(m_folder, m_moved);
        QFile blocker(m_folder);
        m_ok = m_ok && blocker.open(QIODevice::WriteOnly) && blocker.write("kein Ordner") > 0;
    }
    ~UnwritableFolder()
    {
        QFile::remove(m_folder);
        QDir().rename(m_moved, m_folder);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool ok() const { return m_ok; }
    QString movedFile(const QString& fileName) const
    {
        return m_moved + QLatin1Char('/') + QFileInfo(fileName).fileName();
    }

private:
    QString m_folder;
    QString m_moved;
    bool m_ok = false;
};
