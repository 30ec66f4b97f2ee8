// SPDX-License-Identifier: GPL-3.0-or-later
// Sub-commands not built yet; each moves to a file of its own when it is written.
#include "Cli.h"

namespace cli {

int list(const QStringList&) { return usage(QStringLiteral("list: noch nicht verfügbar\n")); }
int check(const QStringList&) { return usage(QStringLiteral("check: noch nicht verfügbar\n")); }

} // namespace cli
