/*
 * Maps a count to a plural category by its size and last digits, then to the index of a message
 * form that is present. A form the message lacks ends at "other", which is returned without a
 * check.
 */
#include "plural_rules.h"

namespace tavoro {

PluralCategory pluralCategory(QStringView language, qint64 n)
{
    // Negating as unsigned keeps the smallest qint64 from overflowing; -5 becomes 5.
    const quint64 v = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    const quint64 mod10 = v % 10;
    const quint64 mod100 = v % 100;
    const bool millions = v != 0 && v % 1000000 == 0;
    if (language == u"ar") {
        if (v == 0) return PluralCategory::Zero;
        if (v == 1) return PluralCategory::One;
        if (v == 2) return PluralCategory::Two;
        // 103 is Few and 111 is Many, while 100, 101 and 102 fall through to Other.
        if (mod100 >= 3 && mod100 <= 10) return PluralCategory::Few;
        if (mod100 >= 11) return PluralCategory::Many;
        return PluralCategory::Other;
    }
    if (language == u"ru") {
        // 21 is One and 22 is Few, but 11 to 14 are Many.
        if (mod10 == 1 && mod100 != 11) return PluralCategory::One;
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return PluralCategory::Few;
        return PluralCategory::Many;
    }
    if (language == u"fr" || language == u"pt") {
        // Zero shares the singular here, unlike in Spanish and Italian below.
        if (v <= 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    if (language == u"es" || language == u"it") {
        if (v == 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    return v == 1 ? PluralCategory::One : PluralCategory::Other;
}

int selectPluralForm(QStringView language, qint64 n, const std::array<bool, 6> &present)
{
    constexpr int zero = 0, one = 1, two = 2, few = 3, many = 4, other = 5;
    // These tests use the signed count, so -1 skips them and gets its form from the category.
    if (n == 0 && present[zero]) return zero;
    if (n == 1 && present[one]) return one;
    if (n == 2 && present[two]) return two;
    switch (pluralCategory(language, n)) {
    case PluralCategory::Zero: return present[zero] ? zero : other;
    case PluralCategory::One: return present[one] ? one : other;
    // An Arabic 2 without its own form borrows Few before settling for "other".
    case PluralCategory::Two: return present[two] ? two : present[few] ? few : other;
    case PluralCategory::Few: return present[few] ? few : other;
    case PluralCategory::Many: return present[many] ? many : other;
    case PluralCategory::Other: break;
    }
    return other;
}

} // namespace tavoro
