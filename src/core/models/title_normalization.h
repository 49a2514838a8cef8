#pragma once

// Turns provider movie/series names into a clean title, a year and tags; decides whether two
// titles name the same film; parses episode titles; letter folding for key builders.

#include "letter_folding.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavoro {

struct NormalizedTitle {
    QString title;
    std::optional<QString> year;
    QStringList tags;

    bool operator==(const NormalizedTitle &) const = default;
};

struct IptvEpisodeTitleParts {
    QString title;
    std::optional<int> season;
    std::optional<int> episode;

    bool operator==(const IptvEpisodeTitleParts &) const = default;
};

NormalizedTitle normalizeVodTitle(QStringView rawTitle);
QString normalizeForComparison(QStringView text);
bool titlesRepresentSameFilm(QStringView keyA, QStringView keyB, const std::optional<QString> &yearA,
                             const std::optional<QString> &yearB);
bool titleYearsCompatible(const std::optional<QString> &a, const std::optional<QString> &b);
std::optional<QString> titleYear4(const std::optional<QString> &text);
std::optional<int> year4Value(const std::optional<QString> &text);
QString titleForTmdbSearch(QStringView rawTitle);
IptvEpisodeTitleParts parseIptvEpisodeTitleParts(QStringView episodeTitle, QStringView showName);

}  // namespace tavoro
