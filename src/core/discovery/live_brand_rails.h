// The popular channels of the playlist's market and its theme rails, found by brand in the
// channel list without any guide or viewing data, and their per-profile cache record.
// Resolution is plain work on one list: callers run it on a worker.
#pragma once

#include "core/models/stream_item.h"
#include "live_brand_tables.h"

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

struct LiveBrandRails {
    QList<StreamItem> popular;
    // only the themes that made a rail, in theme order
    QList<QPair<LiveChannelTheme, QList<StreamItem>>> themes;

    bool isEmpty() const { return popular.isEmpty() && themes.isEmpty(); }
    QList<StreamItem> theme(LiveChannelTheme theme) const;
    bool operator==(const LiveBrandRails &) const = default;
};

namespace brandrails {
inline constexpr qsizetype kMinimumRail = 4;
} // namespace brandrails

// The folded brand key that table names and channel names share ("Canal+" → "canalplus").
QString liveBrandKey(QStringView name);

// Each channel's brand key is computed once; scope tags only for channels of wanted brands.
LiveBrandRails resolveLiveBrandRails(const QList<StreamItem> &channels, const QStringList &markets);

// "build|count:hash|markets", the hash an FNV-1a over stream ids and names in list order.
QString liveBrandRailsCacheKey(const QList<StreamItem> &channels, const QString &buildKey, const QStringList &markets);

QJsonValue liveBrandRailsToJson(const LiveBrandRails &rails);
// None unless every stored id is a channel of the list; a malformed theme only drops that theme.
std::optional<LiveBrandRails> liveBrandRailsFromJson(const QJsonValue &value, const QList<StreamItem> &channels);

std::optional<LiveBrandRails> readLiveBrandRails(const QString &path, const QString &key, const QList<StreamItem> &channels);
void writeLiveBrandRails(const QString &path, const QString &key, const LiveBrandRails &rails);

} // namespace tavoro
