// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// Errors that end a command and reach the user's error display with their text.
class ZwError : public std::runtime_error
{
public:
    explicit ZwError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A text that is not a number or date where one is required.
class ConvertError : public ZwError
{
public:
    using ZwError::ZwError;
};

// A file that cannot be read or written.
class FileError : public ZwError
{
public:
    using ZwError::ZwError;
};

// A save refused because another program wrote the file since it was loaded or last saved:
// nothing was written.
class ChangedOutsideError : public FileError
{
public:
    using FileError::FileError;
};
