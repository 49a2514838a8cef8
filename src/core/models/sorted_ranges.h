#pragma once

// Ascending, repeat-free ranges (ids, tokens) compared without building sets.

#include <QtGlobal>

#include <iterator>

namespace tavoro {

// How many values two ascending, repeat-free ranges have in common.
template<typename A, typename B>
qsizetype sortedCommonCount(const A &a, const B &b)
{
    qsizetype shared = 0;
    auto i = std::begin(a);
    auto j = std::begin(b);
    const auto iEnd = std::end(a);
    const auto jEnd = std::end(b);
    while (i != iEnd && j != jEnd) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

}  // namespace tavoro
