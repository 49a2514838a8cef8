// Which video is a title's trailer: scoring of TMDB's video entries and of the video site's
// search results, the localised search query, and the text normalisation the trailer keys share.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct YoutubeSearchLocale {
    QString gl;
    QString hl;
    QString term;
    bool operator==(const YoutubeSearchLocale &) const = default;
};

struct YoutubeSearchResult {
    QString videoId;
    QString title;
    bool operator==(const YoutubeSearchResult &) const = default;
};

namespace trailerscore {
inline constexpr int invalid = -100000;
inline constexpr int pickThreshold = 85;
} // namespace trailerscore

QString preferredTrailerLanguageCode(const QString &languageTag);
YoutubeSearchLocale youtubeSearchLocale(const QString &languageTag);
QString buildYoutubeTrailerSearchQuery(const QString &languageTag, const QString &title,
                                       const std::optional<QString> &yearText);
// Lower-case a-z, digits and single spaces; letters of non-Latin scripts are kept as they are,
// so a Russian or Japanese title still compares by its own letters.
QString normalizedTrailerText(const QString &text);
QStringList _significantTitleWords(const QString &normalizedTitle);
bool _containsPhrase(const QString &text, const QString &phrase);
std::optional<QString> extractYearFromText(const std::optional<QString> &text);
bool isValidYoutubeVideoId(const std::optional<QString> &id);

int _youtubeSearchPenalty(const QString &normalizedTitle);
int scoreYoutubeSearchResult(const YoutubeSearchResult &result, const QString &languageTag, const QString &wantedTitle,
                             const std::optional<QString> &yearText);
std::optional<YoutubeSearchResult> pickYoutubeSearchTrailer(const QList<YoutubeSearchResult> &results,
                                                            const QString &languageTag, const QString &wantedTitle,
                                                            const std::optional<QString> &yearText);

std::optional<int> scoreTmdbTrailerCandidate(const QJsonObject &video, const QString &languageTag);
std::optional<QString> pickTmdbYoutubeTrailerKey(const QList<QJsonObject> &videos, const QString &languageTag);

} // namespace tavoro
