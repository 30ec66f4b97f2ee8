// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Asks the system to back the whole 2 MiB pages inside [data, data + size) with large pages.
// A fresh buffer of many megabytes is then filled without a page fault for every 4 KiB, which
// on some virtual machines costs more than the copy itself. Call it before the memory is first
// written; it changes nothing where the system has no such pages.
void adviseLargePages(void* data, qsizetype size);

// Gives the whole pages inside [data, data + size) back to the system; they read as zeros
// afterwards. For the part of a large block that nothing reads any more while the block lives on.
void releasePages(void* data, qsizetype size);
