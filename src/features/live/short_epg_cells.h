// What is on now and next for one channel: the panel's short guide per stream id, fetched
// through the shared request queue while a view watches it and again when the programme on now
// ends (30 s to 300 s, longer while the panel asks for a pause); the last answer outlives its
// views until then. Guide times are read from the listings' epoch fields, the panel's texts only
// when those are missing.
#pragma once

#include "core/models/short_epg_listing.h"
#include "epg_request_queue.h"
#include "framework/cells.h"

#include <QDateTime>
#include <QList>

#include <chrono>
#include <memory>
#include <optional>

namespace tavoro {

namespace shortepg {
inline constexpr std::chrono::seconds kShortestLife{30};
inline constexpr std::chrono::seconds kLongestLife{300};
} // namespace shortepg

// A listing's start and end as instants: the epoch field, else the panel's text (epoch digits,
// or a date-time that is the panel's wall clock when its offset from UTC is known, the
// device's otherwise).
std::optional<QDateTime> shortEpgStart(const ShortEpgListing &listing, std::optional<qint64> panelOffsetSeconds = std::nullopt);
std::optional<QDateTime> shortEpgEnd(const ShortEpgListing &listing, std::optional<qint64> panelOffsetSeconds = std::nullopt);
std::optional<QDateTime> guideInstant(const std::optional<QDateTime> &epoch, const std::optional<QString> &text,
                                      std::optional<qint64> panelOffsetSeconds);

// How long an answer lives: 30 s when empty, 300 s when the first listing's end is unknown,
// else the time until that end within 30 s to 300 s.
std::chrono::milliseconds epgCacheDuration(const QList<ShortEpgListing> &listings, const QDateTime &now);

// The elapsed share of a programme at now, or none outside it or without both times.
std::optional<double> shortEpgProgress(const ShortEpgListing &listing, const QDateTime &now);

inline const auto epgRequestQueueProvider = fw::Provider<std::shared_ptr<EpgRequestQueue>>(
    [](fw::Ref &) { return std::make_shared<EpgRequestQueue>(); }, {.name = "epgRequestQueueProvider"});

QCoro::Task<QList<ShortEpgListing>> buildShortEpgForStream(fw::Ref &ref, qint64 streamId);
inline const auto shortEpgForStreamProvider = fw::FutureProviderFamily<QList<ShortEpgListing>, qint64>(
    &buildShortEpgForStream, {.name = "shortEpgForStreamProvider", .autoDispose = true});

} // namespace tavoro
