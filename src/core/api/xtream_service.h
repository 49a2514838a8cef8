// XtreamService: the typed face of one Xtream account. One operation per panel action, the
// panel's JSON turned into shared records (large decodes off the event loop), and the playback
// and timeshift addresses.
#pragma once

#include "core/catchup/catchup_panel_info.h"
#include "core/catchup/catchup_programme.h"
#include "core/catchup/catchup_request.h"
#include "core/models/category.h"
#include "core/models/credential.h"
#include "core/models/movie.h"
#include "core/models/movie_info.h"
#include "core/models/series.h"
#include "core/models/series_info.h"
#include "core/models/short_epg_listing.h"
#include "core/models/stream_item.h"
#include "core/models/xtream_account_info.h"
#include "xtream_client.h"
#include "xtream_whole_list.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <memory>

namespace tavoro {

namespace xtream_service {
inline constexpr qsizetype backgroundListChars = 51200;
inline constexpr int entriesPerYield = 450;
} // namespace xtream_service

// Entries that are objects, decoded in order; anything else skipped (used inside workers).
template<typename Record>
QList<Record> decodeXtreamListSync(const QJsonArray &list)
{
    QList<Record> out;
    out.reserve(list.size());
    for (const QJsonValue &entry : list) {
        if (entry.isObject())
            out.append(Record::fromJson(entry.toObject()));
    }
    return out;
}

// A catalogue list answer decoded to records: objects are read in place where they are plainly
// valid JSON, one by one; an answer of any other shape takes the general parser. Both read the
// records alike. Throws XtreamJsonFormatError for a body that is not valid JSON.
template<typename Record>
QList<Record> decodeXtreamRecordList(QByteArrayView body);

// What a stream address plays: a live channel, a film or a series' episode.
enum class StreamKind { live, movie, series };

class XtreamService {
public:
    XtreamService(std::shared_ptr<XtreamClient> client, Credential credential);

    const Credential &credential() const { return m_credential; }
    const std::shared_ptr<XtreamClient> &client() const { return m_client; }

    QCoro::Task<QJsonObject> authenticate() const;
    QCoro::Task<XtreamAccountInfo> getAccountInfo() const;
    QCoro::Task<CatchupPanelInfo> getCatchupPanelInfo() const;
    // Every connection of the account in use; false when unknown or the request fails.
    QCoro::Task<bool> hasNoFreeConnection() const;

    QCoro::Task<QList<Category>> getLiveCategories() const;
    QCoro::Task<QList<Category>> getVodCategories() const;
    QCoro::Task<QList<Category>> getSeriesCategories() const;

    QCoro::Task<QList<StreamItem>> getLiveStreams(std::optional<QString> categoryId = std::nullopt,
                                                  std::optional<qint64> maxChars = std::nullopt) const;
    QCoro::Task<QList<Movie>> getVodStreams(QString categoryId) const;
    QCoro::Task<QList<Series>> getSeries(QString categoryId) const;

    // The whole kind in one request, split by category on a worker; none when not a JSON array.
    QCoro::Task<std::optional<XtreamWholeList>> getLiveStreamsWhole(QSet<QString> allowedIds, qint64 capBytes) const;
    QCoro::Task<std::optional<XtreamWholeList>> getVodStreamsWhole(QSet<QString> allowedIds, qint64 capBytes) const;
    QCoro::Task<std::optional<XtreamWholeList>> getSeriesWhole(QSet<QString> allowedIds, qint64 capBytes) const;

    QCoro::Task<MovieInfo> getVodInfo(qint64 vodId) const;
    QCoro::Task<SeriesInfo> getSeriesInfo(qint64 seriesId) const;
    QCoro::Task<QList<ShortEpgListing>> getShortEpg(qint64 streamId) const;
    QCoro::Task<QList<CatchupProgramme>> getArchiveEpg(qint64 streamId) const;
    QCoro::Task<std::shared_ptr<XtreamByteStream>> getXmltvStream() const;

    // The one builder of a channel's, film's or episode's address on the panel.
    QString streamUrl(StreamKind kind, qint64 id, const QString &ext) const;
    QString catchupStreamUrl(qint64 streamId, const CatchupRequest &request, const QString &ext) const;

    std::optional<QDateTime> rateLimitedUntil() const;

private:
    XtreamQuery authParams() const;
    XtreamQuery actionQuery(const QString &action) const;
    QCoro::Task<QList<Category>> categories(QString action) const;
    QCoro::Task<std::optional<XtreamWholeList>> wholeList(QString action, XtreamRecordLineDecoder decoder,
                                                          QSet<QString> allowedIds, qint64 capBytes) const;

    std::shared_ptr<XtreamClient> m_client;
    Credential m_credential;
};

} // namespace tavoro
