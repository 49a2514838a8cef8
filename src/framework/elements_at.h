// A list's elements at the given positions, in the order of the positions.
#pragma once

#include <QList>

namespace tavoro::fw {

template<typename T>
QList<T> elementsAt(const QList<T> &list, const QList<qsizetype> &positions)
{
    QList<T> out;
    out.reserve(positions.size());
    for (const qsizetype i : positions)
        out.append(list[i]);
    return out;
}

} // namespace tavoro::fw
