// A hint that a large list about to be filled should sit on huge pages: filling fresh memory page
// by page costs a fault per page, and huge pages save most of them. Only a hint; the system may
// ignore it.
#pragma once

#include <QByteArray>
#include <QList>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tavoro::fw {

// The reserved, not yet used part of the list's storage.
inline void adviseHugePagesFor(const void *from, const void *to)
{
#ifdef __linux__
    constexpr quintptr hugePage = 2 * 1024 * 1024;
    const quintptr begin = (quintptr(from) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = quintptr(to) & ~(hugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

template<typename T>
void adviseHugePagesForReserve(const QList<T> &list)
{
    adviseHugePagesFor(list.constData() + list.size(), list.constData() + list.capacity());
}

inline void adviseHugePagesForReserve(const QByteArray &bytes)
{
    adviseHugePagesFor(bytes.constData() + bytes.size(), bytes.constData() + bytes.capacity());
}

} // namespace tavoro::fw
