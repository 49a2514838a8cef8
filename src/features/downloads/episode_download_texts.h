// Names and sizes the episode download picker shows: an episode's own name from its provider
// title, its number, and a size in decimal gigabytes with one fraction digit.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace tavoro {

struct Episode;

// The episode's own name; empty when the title names nothing beyond its code ("Show S02E07").
QString tvEpisodeName(const QString &title, const QString &seriesName);
// The stored number when above 0, else the one in its title, else none.
std::optional<qint64> episodeRowNumber(const Episode &episode, const QString &seriesName);
// The name, else the raw title without a number, else "Ep. <n>".
QString episodeRowTitle(const Episode &episode, const QString &seriesName, std::optional<qint64> number);
// 1500000000 bytes: "1.5" in English, "1,5" in French; never a thousands separator.
QString formatStorageGigabytes(qint64 bytes, const QLocale &locale);

} // namespace tavoro
