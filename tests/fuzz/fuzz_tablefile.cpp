// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the table reader and the record-line access:
//   cmake -DZW_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ ...; ./fuzz_tablefile CORPUS_COPY tests/data/tablefile-corpus
#include "support/TableInput.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString in = dir.filePath(QStringLiteral("in.zwk"));
    static const QString copy = dir.filePath(QStringLiteral("copy.zwk"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!runTableInput(input, in, copy))
        std::abort();
    return 0;
}
