#pragma once

// Turns provider movie/series names into a clean title, a year and tags; decides whether two
// titles name the same film; parses episode titles; letter folding for key builders.

#include "inline_optional_text.h"
#include "letter_folding.h"
#include "same_film_rule.h"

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

// A NormalizedTitle without its tags, in 48 bytes rather than 80: what a catalogue build keeps of
// each group's representative until its files are written.
struct NormalizedTitleText {
    QString title;
    InlineOptionalText year;

    bool operator==(const NormalizedTitleText &) const = default;
};

struct IptvEpisodeTitleParts {
    QString title;
    std::optional<int> season;
    std::optional<int> episode;

    bool operator==(const IptvEpisodeTitleParts &) const = default;
};

NormalizedTitle normalizeVodTitle(QStringView rawTitle);
QString normalizeForComparison(QStringView text);
QString titleForTmdbSearch(QStringView rawTitle);
IptvEpisodeTitleParts parseIptvEpisodeTitleParts(QStringView episodeTitle, QStringView showName);

}  // namespace tavoro
