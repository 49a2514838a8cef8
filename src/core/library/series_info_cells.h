// The detail record of one show (seasons and episodes), asked of the provider once per show and
// then served from its cell: an M3U playlist's stored answer, else the panel's, else a show
// rebuilt from its completed episode downloads.
#pragma once

#include "core/models/series_info.h"
#include "framework/cells.h"

#include <QList>

#include <optional>
#include <stdexcept>

namespace tavoro {

struct OfflineDownloadRecord;

// "Series unavailable." (an M3U show with nothing stored or downloaded), "Not connected." (no
// panel and nothing downloaded); views show the text of the message key in the viewer's language.
class SeriesInfoUnavailable : public std::runtime_error {
public:
    enum class Kind { unavailable, notConnected };
    explicit SeriesInfoUnavailable(Kind kind);
    Kind kind() const { return m_kind; }
    // "seriesUnavailable", "notConnected"
    QString messageKey() const;

private:
    Kind m_kind;
};

// The message key of a failure of the series information cell, when it is one of the two above.
std::optional<QString> seriesInfoFailureKey(const std::exception_ptr &failure);

// A show from its completed episode downloads, or nothing when it has none. Episodes keep the
// season their download carries (season 1 when it carries none), seasons ascending; within a
// season by stream id, numbered by their own episode number when known, else by place.
std::optional<SeriesInfo> seriesInfoFromDownloads(const QList<OfflineDownloadRecord> &records, qint64 seriesId);

// The first line of an M3U show's stored answer; nothing when missing, empty or unreadable.
std::optional<SeriesInfo> readStoredSeriesInfo(const QString &path, qint64 seriesId);

// The profile's download records as the library reads them.
extern const fw::Provider<QList<OfflineDownloadRecord>> libraryDownloadRecordsProvider;

extern const fw::FutureProviderFamily<SeriesInfo, qint64> seriesInfoProvider;

} // namespace tavoro
