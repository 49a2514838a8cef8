// The deterministic write sequence shared by the crash-test writer and the test that checks it.
#pragma once

#include "core/storage/box_file.h"

#include <QString>


namespace tavoro::boxcrash {

constexpr int kKeys = 300;

inline QString keyOf(qint64 i)
{
    return QStringLiteral("entry-%1").arg(i % 7 == 3 ? (i * 13) % kKeys : i % kKeys);
}

inline bool isDeletion(qint64 i)
{
    return i % 7 == 3;
}

inline QString valueOf(qint64 i)
{
    return QStringLiteral("value-%1-").arg(i) + QString(int(i % 50), QLatin1Char('x'));
}

inline void apply(BoxFile &box, qint64 i)
{
    if (isDeletion(i))
        box.remove(keyOf(i));
    else
        box.put(keyOf(i), BoxValue(valueOf(i)));
}

} // namespace tavoro::boxcrash
