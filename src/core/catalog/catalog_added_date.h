#pragma once

// A provider's "added" value (seconds since the epoch) read as a date, and whether a catalogue
// entry was online too early to be a given film. Unreadable values count as unknown.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavoro {

// None for a non-integer, a time before 2000-01-01 UTC, or one outside the readable range.
std::optional<QDateTime> catalogAddedAt(const std::optional<QString> &added);
// The same instant as seconds since the epoch (no date-time object built).
std::optional<qint64> catalogAddedSecs(const std::optional<QString> &added);
// Added before 1 January of the year before the title's first standalone year.
bool catalogOnlineBeforeYear(const std::optional<QDateTime> &addedAt, const std::optional<QString> &yearText);
bool catalogAddedPredatesYear(const std::optional<QString> &added, const std::optional<QString> &yearText);
// Added more than 30 days before the release date (ISO 8601; without a zone, local time).
bool catalogOnlineBeforeRelease(const std::optional<QDateTime> &addedAt, const std::optional<QString> &releaseText);

// "xx" or "xxx" at the start (after leading punctuation), alone or before a non-letter.
bool isLikelyAdultVodTitle(QStringView title);
bool isLikelyAdultVodTitle(const QString &title);
bool isLikelyAdultVodTitle(const std::optional<QString> &title);

}  // namespace tavoro
