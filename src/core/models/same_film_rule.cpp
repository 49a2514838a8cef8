/*
 * Decides whether two title keys name one film, with help from the years found in provider texts.
 * Equal keys need close years; differing keys must not contradict each other in year, then have to
 * pass on containment or on shared words. Each path gets its years through year4Value.
 */
#include "same_film_rule.h"

#include "vod_title_patterns.h"

#include <QSet>

namespace tavoro {

std::optional<int> year4Value(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto m = vodtitle::VodTitlePatterns::get().yearStandalone.match(*text);
    if (!m)
        return std::nullopt;
    return m->view(1).toInt();
}

std::optional<QString> titleYear4(const std::optional<QString> &text)
{
    const auto y = year4Value(text);
    if (!y)
        return std::nullopt;
    return QString::number(*y);
}

bool titleYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const auto ya = year4Value(a);
    const auto yb = year4Value(b);
    // A missing year cannot contradict anything, so it counts as compatible.
    if (!ya || !yb)
        return true;
    return samefilm::yearsClose(*ya, *yb);
}

bool titlesRepresentSameFilm(QStringView keyA, QStringView keyB, const std::optional<QString> &yearA,
                             const std::optional<QString> &yearB)
{
    // An empty key (emoji- or punctuation-only title) says nothing about the film: never a match.
    if (keyA.isEmpty() || keyB.isEmpty())
        return false;
    if (keyA == keyB)
        return titleYearsCompatible(yearA, yearB);
    const auto ya = year4Value(yearA);
    const auto yb = year4Value(yearB);
    // Stricter than for equal keys: 1999 and 2000 pass there but end the comparison here.
    if (ya && yb && *ya != *yb)
        return false;
    const QStringView shorter = keyA.size() <= keyB.size() ? keyA : keyB;
    const QStringView longer = keyA.size() <= keyB.size() ? keyB : keyA;
    // Lengths 14 and 15 fit (0.93), 14 and 16 do not (0.875).
    if (samefilm::containmentLengthsFit(shorter.size(), longer.size()) && longer.contains(shorter))
        return true;
    const auto wordSet = [](QStringView key) {
        QSet<QStringView> words;
        for (const QStringView w : key.split(u' '))
            if (w.size() >= samefilm::kMinWordLength)
                words.insert(w);
        return words;
    };
    // The sets hold views into the keys, so no word is copied.
    const QSet<QStringView> a = wordSet(keyA);
    const QSet<QStringView> b = wordSet(keyB);
    if (a.isEmpty() || b.isEmpty())
        return false;
    qsizetype common = 0;
    for (const QStringView w : a)
        if (b.contains(w))
            ++common;
    // Shared words were counted in both sets. Sets of 5 and 6 sharing 5 give 5 / 6 = 0.83, which
    // passes.
    const qsizetype unionSize = a.size() + b.size() - common;
    return samefilm::enoughSharedWords(common, unionSize);
}

}  // namespace tavoro
