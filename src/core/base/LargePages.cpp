// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/LargePages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

void adviseLargePages(void* data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLarge = 2 * 1024 * 1024;
    // Rounds the start up and the end down to 2 MiB boundaries, so only whole large pages are
    // advised: data at 0x1000 with 6 MiB advises 0x200000 to 0x600000, which is 4 MiB.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kLarge - 1);
    if (size > 0 && end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // only advice: failure is harmless
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void releasePages(void* data, qsizetype size)
{
    // Asked once; the function-local static keeps the value for later calls.
    static const auto kPage = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kPage - 1);
    // The same inward rounding to whole pages means the partial pages at the edges keep their
    // contents.
    if (size > 0 && end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED); // failure only keeps them
}
