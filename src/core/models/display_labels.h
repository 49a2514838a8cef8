#pragma once

// Small label formatters shared by the screens (durations, genres, years, clocks, card
// subtitles, language flags) and artwork address helpers (TMDB sizes, cleaning).

#include "movie.h"
#include "series.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tavoro {

// What a label needs of where it is shown: the display locale and the clock setting.
struct DisplayContext {
    QLocale locale;
    bool alwaysUse24HourFormat{false};

    // The system's locale and its clock format.
    static DisplayContext system();
};

// The metadata fields the card labels read (from the enrichment record).
struct CardMetadata {
    QString title;
    std::optional<QString> year;
    std::optional<QString> releaseDate;
    std::optional<double> rating;
};

std::optional<QString> durationHoursMinutesLabel(QStringView duration);
std::optional<QString> limitGenreList(const std::optional<QString> &genres, int max = 2);
std::optional<QString> releaseDateLabel(const DisplayContext &context, const QList<std::optional<QString>> &candidates,
                                        const std::optional<QString> &fallbackYear = std::nullopt);
QString clockLabel(const DisplayContext &context, const QDateTime &time);
// The time in the locale's own pattern for a CLDR skeleton ("EEEE", "MMMEd"), in local time;
// empty where the locale has none.
QString skeletonLabel(const QLocale &locale, const char *skeleton, const QDateTime &time);
// Builds on this thread, once, what the process's first clock labels and labels of the given
// skeletons in the system locale would otherwise build where they are first shown (ICU's data
// for the locale and the zone, the patterns): ms on a worker rather than on the UI thread.
void warmUpLabelFormats(std::initializer_list<const char *> skeletons = {});
bool usesTwelveHourClock(const DisplayContext &context);
QString epgClockLabel(const DisplayContext &context, const std::optional<QString> &guideTime);

QString mediaCardTitle(const QString &name, const CardMetadata *metadata);
std::optional<QString> mediaCardYear(const QList<std::optional<QString>> &candidates);
std::optional<QString> mediaCardSubtitle(std::optional<double> rating, const std::optional<QString> &year);
std::optional<QString> movieCardSubtitle(const Movie &movie, const CardMetadata *metadata);
std::optional<QString> seriesCardSubtitle(const Series &series, const CardMetadata *metadata);

QString flagEmojiForLanguage(QStringView language, const std::optional<QString> &country = std::nullopt);

// Trimmed http(s) address; nothing when absent, blank, "null" in any case, or of another scheme.
std::optional<QString> cleanArtworkUrl(const std::optional<QString> &url);
// Served by the TMDB image host (the parsed host, not a substring of the address).
bool isTmdbArtworkUrl(const std::optional<QString> &url);
// The first lookup to give a usable address wins; none when every lookup gave nothing or failed.
QFuture<std::optional<QString>> firstNonEmptyArtworkUrl(const QList<QFuture<std::optional<QString>>> &lookups);

std::optional<QString> tmdbBackdropHeroUrl(const std::optional<QString> &url);
inline std::optional<QString> tmdbPosterHeroUrl(const std::optional<QString> &url) { return tmdbBackdropHeroUrl(url); }
std::optional<QString> tmdbBackdropTrendingHeroUrl(const std::optional<QString> &url);
QString tmdbImagePaletteUrl(const QString &url);
QString tmdbEpisodeStillUrl(const QString &url);

}  // namespace tavoro
