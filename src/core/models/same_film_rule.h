#pragma once

// Whether two comparison keys name the same film, and the years of provider texts.

#include <QString>
#include <QStringView>

#include <cstdlib>
#include <optional>

namespace tavoro {

// The thresholds of the same-film decision, read by the plain rule below and by the catalogue's
// pooled and indexed versions of it.
namespace samefilm {

// Equal keys still name one film when the years differ by this much (premiere and release).
inline constexpr int kYearTolerance = 1;
// One key inside the other decides only from this length of the shorter key on...
inline constexpr int kMinContainedLength = 14;
// ...and when the shorter key is at least this share of the longer one.
inline constexpr double kMinContainedShare = 0.9;
// Otherwise the words (of kMinWordLength or more) shared, over all words, must reach this share.
inline constexpr double kMinSharedWordShare = 0.82;
inline constexpr int kMinWordLength = 2;

inline bool yearsClose(int a, int b)
{
    return std::abs(a - b) <= kYearTolerance;
}

// Whether key lengths allow the containment rule; the containment itself is tested by the caller.
inline bool containmentLengthsFit(qsizetype shorter, qsizetype longer)
{
    return shorter >= kMinContainedLength && double(shorter) / double(longer) >= kMinContainedShare;
}

inline bool enoughSharedWords(qsizetype common, qsizetype unionSize)
{
    return double(common) / double(unionSize) >= kMinSharedWordShare;
}

}  // namespace samefilm

bool titlesRepresentSameFilm(QStringView keyA, QStringView keyB, const std::optional<QString> &yearA,
                             const std::optional<QString> &yearB);
bool titleYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b);
std::optional<QString> titleYear4(const std::optional<QString> &text);
std::optional<int> year4Value(const std::optional<QString> &text);

}  // namespace tavoro
