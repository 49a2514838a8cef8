/*
 * Builds the panel queries and stream addresses of one account and turns the answers into typed
 * records. Category lists and per-category lists arrive as bytes: short ones are decoded on the
 * event loop with pauses, long ones on a worker through decodeXtreamRecordList, which tries one
 * pass over the bytes and falls back to the general JSON parser. Whole lists take another path,
 * through a size-capped file on disk and a decoder for single records. Single-object answers are
 * parsed as JSON, and one without data is read as an empty object.
 */
#include "xtream_service.h"

#include "core/catalog_store/catalog_compute_gate.h"
#include "core/catalog_store/catalog_yield.h"
#include "core/models/json_line_text_blocks.h"
#include "core/models/json_read.h"
#include "framework/background_job.h"
#include "framework/huge_pages.h"
#include "framework/json_text_scan.h"
#include "framework/utf8_data.h"
#include "framework/worker_pool.h"

#include <QJsonDocument>


namespace tavoro {

namespace {

// The general path, working on the whole text as one JSON value. Empty text and valid JSON that is
// not an array both give an empty list, so a panel that answers with an object where a list was
// asked for looks like one with no entries.
template<typename Record>
QList<Record> xtreamServiceDecodeText(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QJsonValue value = decodeXtreamJsonText(text);
    return value.isArray() ? decodeXtreamListSync<Record>(value.toArray()) : QList<Record>{};
}

bool xtreamServiceBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

const char *xtreamServiceSkipBlanks(const char *p, const char *end)
{
    while (p < end && xtreamServiceBlank(*p))
        ++p;
    return p;
}

// The end of the object or list opening at p, following only strings and bracket depth; nullptr
// when the text ends first. Where the text is valid JSON this is where the value ends.
const char *xtreamServiceValueEnd(const char *p, const char *end)
{
    // The caller passes p at an opening bracket, which takes the depth to 1; the value ends where
    // it returns to 0. In {"a":"}"}, the brace inside the string is skipped and the result points
    // at the comma.
    qsizetype depth = 0;
    for (; p < end; ++p) {
        switch (*p) {
        case '"':
            // Each round stops at the next quote or backslash. A backslash is stepped over
            // together with the character after it, so in "a\"b" the escaped quote does not close
            // the string and the last one does.
            for (++p;; p += 2) {
                p = fw::jsonTextQuoteOrEscape(p, end);
                if (p >= end)
                    return nullptr;
                if (*p == '"')
                    break;
            }
            break;
        case '{':
        case '[':
            ++depth;
            break;
        case '}':
        case ']':
            // The kind of bracket is not compared: {"a":1] is cut after the square bracket, and it
            // is the parse of that piece in xtreamServiceParseEntry that rejects it.
            if (--depth == 0)
                return p + 1;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

// One list entry that the in-place reader declines, read as the general path reads it:
// malformed UTF-8 replaced, then parsed.
template<typename Record>
Record xtreamServiceParseEntry(QByteArrayView object)
{
    const QByteArray bytes = QString::fromUtf8(object).toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = fw::parseJsonData(bytes, &error);
    // decodeXtreamRecordList catches this and gives the whole body to the general parser, so the
    // message here does not reach its callers.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw XtreamJsonFormatError("FormatException: invalid JSON in a list entry");
    return Record::fromJson(doc.object());
}

// Room for the records of the bytes still to read, judged by those read so far, placed once as a
// rule: growing by copying a list this size costs more than reading it.
template<typename Record>
void xtreamServiceReserveFor(QList<Record> &out, qsizetype bytesRead, qsizetype bytesLeft)
{
    constexpr qsizetype firstGuess = 64;
    // a few tiny entries first must not reserve room for millions
    constexpr qsizetype smallestLikelyEntryBytes = 24;
    // With nothing read yet there is no average to go by, so the first reservation is a plain 64
    // records.
    qsizetype total = firstGuess;
    if (!out.isEmpty()) {
        const double perByte = double(out.size()) / double(bytesRead);
        // The average so far is carried over the remaining bytes with a tenth added. With 64
        // records in 12,800 bytes and 1,000,000 bytes left, that is about 5,500 more; the limit of
        // one record per 24 bytes would allow 41,666, so room is made for about 5,628.
        total = out.size() + std::min(qsizetype(double(bytesLeft) * perByte * 1.1), bytesLeft / smallestLikelyEntryBytes) +
                firstGuess;
    }
    // Growing by at least half keeps copies rare when the estimate falls short. With 1,000 records
    // and almost no bytes left the estimate is near 1,064, and 1,500 is reserved instead.
    out.reserve(std::max(total, out.size() + out.size() / 2));
    fw::adviseHugePagesForReserve(out);
}

// The in-place reading of a list that is one clean array of objects, in one pass over the bytes;
// none for any other shape. Throws XtreamJsonFormatError for an entry that is not valid JSON.
template<typename Record>
std::optional<QList<Record>> xtreamServiceReadRecords(QByteArrayView body)
{
    const char *p = body.data();
    const char *end = p + body.size();
    // Form feed and vertical tab are accepted only ahead of the list. Between entries they are no
    // blanks, and the reading ends with none.
    while (p < end && (xtreamServiceBlank(*p) || *p == '\f' || *p == '\v'))
        ++p;
    // An empty body, an object or a leading byte order mark ends here, and the general path
    // decides what it means.
    if (p == end || *p != '[')
        return std::nullopt;
    p = xtreamServiceSkipBlanks(p + 1, end);
    const char *const first = p;
    QList<Record> out;
    JsonLineTextBlocks texts(body);
    // A clean [] is a successful reading with no records, which differs from none: the caller does
    // not read the body again.
    if (p < end && *p == ']')
        return xtreamServiceSkipBlanks(p + 1, end) == end ? std::optional(std::move(out)) : std::nullopt;
    for (;;) {
        // Reached for the first entry and after each comma, so [{},] and a null between objects
        // both give none. The records gathered so far are dropped, because the general path starts
        // again from the first byte.
        if (p == end || *p != '{')
            return std::nullopt;
        // Checked before the append, so the list grows by the estimate and not by its own policy.
        // Once a record is held, p lies beyond first, and the average is not divided by zero.
        if (out.size() == out.capacity())
            xtreamServiceReserveFor(out, p - first, end - p);
        qsizetype used = 0;
        std::optional<Record> record;
        // records with no in-place reader (categories) are parsed one entry at a time, so the
        // answer is never held as one document
        if constexpr (requires { Record::fromJsonLine(QByteArrayView(p, end), &used, &texts); })
            record = Record::fromJsonLine(QByteArrayView(p, end), &used, &texts);
        // An entry the in-place reader declines costs only its own parse: its end is found by
        // brackets, it is read alone, and the pass goes on behind it. The count in used matters
        // only when a record came back.
        if (record) {
            out.append(std::move(*record));
            p += used;
        } else {
            const char *close = xtreamServiceValueEnd(p, end);
            if (!close)
                return std::nullopt;
            out.append(xtreamServiceParseEntry<Record>(QByteArrayView(p, close)));
            p = close;
        }
        p = xtreamServiceSkipBlanks(p, end);
        if (p == end)
            return std::nullopt;
        if (*p == ']')
            break;
        if (*p != ',')
            return std::nullopt;
        p = xtreamServiceSkipBlanks(p + 1, end);
    }
    // Anything but blanks after the closing bracket makes the shape unclean, even though all
    // records were read.
    if (xtreamServiceSkipBlanks(p + 1, end) != end)
        return std::nullopt;
    return out;
}

} // namespace

template<typename Record>
QList<Record> decodeXtreamRecordList(QByteArrayView body)
{
    // The fast pass gives the complete list or nothing, so its result is never mixed with that of
    // the general path. Only a format error is turned into a second reading; other exceptions go
    // on to the caller.
    try {
        if (auto records = xtreamServiceReadRecords<Record>(body))
            return std::move(*records);
    } catch (const XtreamJsonFormatError &) {
        // the general parser reads the body again and raises the error as it always has
        return xtreamServiceDecodeText<Record>(xtreamBodyText(body.toByteArray()));
    }
    return xtreamServiceDecodeText<Record>(xtreamBodyText(body.toByteArray()));
}

// The template's body is visible only in this source file, so other files can link just the record
// types listed here. A new one needs its own line.
template QList<StreamItem> decodeXtreamRecordList<StreamItem>(QByteArrayView);
template QList<Movie> decodeXtreamRecordList<Movie>(QByteArrayView);
template QList<Series> decodeXtreamRecordList<Series>(QByteArrayView);
template QList<Category> decodeXtreamRecordList<Category>(QByteArrayView);

namespace {

template<typename Record>
QCoro::Task<QList<Record>> xtreamServiceDecodeInPlace(QJsonArray list)
{
    // The list is a parameter by value, so it lives in the coroutine's frame and stays valid
    // across the pauses below.
    QList<Record> out;
    out.reserve(list.size());
    int sinceYield = 0;
    for (const QJsonValue &entry : list) {
        if (entry.isObject())
            out.append(Record::fromJson(entry.toObject()));
        // Skipped entries count too, so a long run of values that are not objects still lets the
        // event loop run.
        if (++sinceYield >= xtream_service::entriesPerYield) {
            sinceYield = 0;
            co_await yieldToEventLoop();
        }
    }
    co_return out;
}

// Large catalogue answers are converted, parsed and decoded on a worker of the catalogue gate.
template<typename Record>
QCoro::Task<QList<Record>> xtreamServiceDecodeCatalog(QByteArray bytes, QString label)
{
    // a UTF-8 body of this many bytes holds at least backgroundListChars characters
    QString text;
    // One UTF-16 unit comes from at most three UTF-8 bytes. With a limit of N characters, a body
    // of 3N bytes is surely long enough for the worker and is not converted here; one of 2N bytes
    // has to be converted and counted first.
    if (bytes.size() < xtream_service::backgroundListChars * 3) {
        text = xtreamBodyText(bytes);
        if (text.isEmpty())
            co_return QList<Record>{};
    }
    // A null text means the conversion was skipped. Its size of 0 would pass the length test, and
    // a very large body would be taken for an empty one.
    if (!text.isNull() && text.size() < xtream_service::backgroundListChars) {
        const QJsonValue value = decodeXtreamJsonText(text);
        if (!value.isArray())
            co_return QList<Record>{};
        auto decoding = xtreamServiceDecodeInPlace<Record>(value.toArray());
        co_return co_await decoding;
    }
    // The worker starts from the bytes, so a text converted above only to be counted is not used
    // again.
    auto job = CatalogComputeGate::instance().compute(
        [](const QByteArray &b) { return decodeXtreamRecordList<Record>(b); }, std::move(bytes), label);
    co_return co_await job;
}

// One catalogue list: the panel's answer, then its decoding.
template<typename Record>
QCoro::Task<QList<Record>> xtreamServiceFetchCatalog(std::shared_ptr<XtreamClient> client, XtreamQuery query,
                                                     QString label, std::optional<qint64> maxChars = std::nullopt)
{
    // The client is held by value in this coroutine, so it survives both waits even if the service
    // that started the fetch is released meanwhile.
    auto request = client->getRawBytes(std::move(query), maxChars);
    QByteArray body = co_await request;
    auto decoding = xtreamServiceDecodeCatalog<Record>(std::move(body), std::move(label));
    co_return co_await decoding;
}

QJsonArray xtreamServiceListings(const QJsonObject &answer)
{
    return asJsonList(answer.value(QStringLiteral("epg_listings")));
}

} // namespace

XtreamService::XtreamService(std::shared_ptr<XtreamClient> client, Credential credential)
    : m_client(std::move(client)), m_credential(std::move(credential))
{
}

XtreamQuery XtreamService::authParams() const
{
    // Sent without an action, these two parameters are the sign-in request of authenticate; the
    // other JSON requests add an action to them.
    return {{QStringLiteral("username"), m_credential.username}, {QStringLiteral("password"), m_credential.password}};
}

XtreamQuery XtreamService::actionQuery(const QString &action) const
{
    XtreamQuery query = authParams();
    query.append({QStringLiteral("action"), action});
    return query;
}

QCoro::Task<QJsonObject> XtreamService::authenticate() const
{
    auto request = m_client->get(authParams(), XtreamJsonShape::object);
    const XtreamJsonResponse response = co_await request;
    // An answer without data becomes an empty object, while a failed request throws out of the
    // co_await above.
    co_return response.data ? response.data->toObject() : QJsonObject{};
}

QCoro::Task<XtreamAccountInfo> XtreamService::getAccountInfo() const
{
    auto request = authenticate();
    const QJsonObject answer = co_await request;
    co_return XtreamAccountInfo::fromAuthenticatePayload(answer);
}

QCoro::Task<CatchupPanelInfo> XtreamService::getCatchupPanelInfo() const
{
    auto request = authenticate();
    const QJsonObject answer = co_await request;
    co_return CatchupPanelInfo::fromAuthenticatePayload(answer);
}

QCoro::Task<bool> XtreamService::hasNoFreeConnection() const
{
    try {
        auto request = getAccountInfo();
        const XtreamAccountInfo info = co_await request;
        // True needs both counts and a limit above zero: 2 active of 2 is full, 1 of 2 is not, and
        // a limit of 0 or a missing count gives false.
        co_return info.maxConnections && *info.maxConnections > 0 && info.activeConnections &&
            *info.activeConnections >= *info.maxConnections;
    } catch (...) {
        // A failed sign-in also gives false, so false does not prove that a connection is free.
        co_return false;
    }
}

// Read from the bytes as the stream lists are: a list near the in-memory cap held as one JSON
// document took six times its size.
QCoro::Task<QList<Category>> XtreamService::categories(QString action) const
{
    return xtreamServiceFetchCatalog<Category>(m_client, actionQuery(action), QStringLiteral("decodeCategories"));
}

QCoro::Task<QList<Category>> XtreamService::getLiveCategories() const
{
    return categories(QStringLiteral("get_live_categories"));
}

QCoro::Task<QList<Category>> XtreamService::getVodCategories() const
{
    return categories(QStringLiteral("get_vod_categories"));
}

QCoro::Task<QList<Category>> XtreamService::getSeriesCategories() const
{
    return categories(QStringLiteral("get_series_categories"));
}

QCoro::Task<QList<StreamItem>> XtreamService::getLiveStreams(std::optional<QString> categoryId,
                                                             std::optional<qint64> maxChars) const
{
    // Without a category id the parameter is left out of the query and the request names no
    // category; movies and series require one here.
    XtreamQuery query = actionQuery(QStringLiteral("get_live_streams"));
    if (categoryId)
        query.append({QStringLiteral("category_id"), *categoryId});
    return xtreamServiceFetchCatalog<StreamItem>(m_client, std::move(query), QStringLiteral("decodeLiveStreams"),
                                                 maxChars);
}

QCoro::Task<QList<Movie>> XtreamService::getVodStreams(QString categoryId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_vod_streams"));
    query.append({QStringLiteral("category_id"), categoryId});
    return xtreamServiceFetchCatalog<Movie>(m_client, std::move(query), QStringLiteral("decodeVodStreams"));
}

QCoro::Task<QList<Series>> XtreamService::getSeries(QString categoryId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_series"));
    query.append({QStringLiteral("category_id"), categoryId});
    return xtreamServiceFetchCatalog<Series>(m_client, std::move(query), QStringLiteral("decodeSeries"));
}

QCoro::Task<std::optional<XtreamWholeList>> XtreamService::wholeList(QString action, XtreamRecordLineDecoder decoder,
                                                                     QSet<QString> allowedIds, qint64 capBytes) const
{
    // waited for on disk: an endless answer then costs no memory, only its capped file
    auto request = m_client->getCatalogSpooledStream(actionQuery(action), capBytes);
    std::shared_ptr<XtreamByteStream> stream = co_await request;
    // The same cap bounds both the spooled file and the receiving. The decoder is what ties this
    // shared path to a record type, so it must match the action the caller passes.
    auto receiving = receiveXtreamWholeList(std::move(stream), decoder, std::move(allowedIds),
                                            QStringLiteral("whole ") + action, capBytes);
    co_return co_await receiving;
}

QCoro::Task<std::optional<XtreamWholeList>> XtreamService::getLiveStreamsWhole(QSet<QString> allowedIds,
                                                                               qint64 capBytes) const
{
    return wholeList(QStringLiteral("get_live_streams"), &xtreamRecordLine<StreamItem>, std::move(allowedIds), capBytes);
}

QCoro::Task<std::optional<XtreamWholeList>> XtreamService::getVodStreamsWhole(QSet<QString> allowedIds,
                                                                              qint64 capBytes) const
{
    return wholeList(QStringLiteral("get_vod_streams"), &xtreamRecordLine<Movie>, std::move(allowedIds), capBytes);
}

QCoro::Task<std::optional<XtreamWholeList>> XtreamService::getSeriesWhole(QSet<QString> allowedIds,
                                                                          qint64 capBytes) const
{
    return wholeList(QStringLiteral("get_series"), &xtreamRecordLine<Series>, std::move(allowedIds), capBytes);
}

QCoro::Task<MovieInfo> XtreamService::getVodInfo(qint64 vodId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_vod_info"));
    query.append({QStringLiteral("vod_id"), QString::number(vodId)});
    auto request = m_client->get(std::move(query), XtreamJsonShape::object);
    const XtreamJsonResponse response = co_await request;
    const QJsonObject answer = response.data ? response.data->toObject() : QJsonObject{};
    const QJsonValue info = answer.value(QStringLiteral("info"));
    // The details are read from "info" when it is an object. For {"info":[]} or an answer without
    // that key, the whole answer is read in its place.
    co_return MovieInfo::fromJson(info.isObject() ? info.toObject() : answer);
}

QCoro::Task<SeriesInfo> XtreamService::getSeriesInfo(qint64 seriesId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_series_info"));
    query.append({QStringLiteral("series_id"), QString::number(seriesId)});
    auto request = m_client->get(std::move(query), XtreamJsonShape::object);
    const XtreamJsonResponse response = co_await request;
    // The id asked for is passed along, so it is available even when the answer is empty.
    co_return SeriesInfo::fromJson(response.data ? response.data->toObject() : QJsonObject{}, seriesId);
}

QCoro::Task<QList<ShortEpgListing>> XtreamService::getShortEpg(qint64 streamId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_short_epg"));
    query.append({QStringLiteral("stream_id"), QString::number(streamId)});
    // Two listings are requested, but the loop below does not enforce it: a panel that sends more
    // has them all kept if they carry a title.
    query.append({QStringLiteral("limit"), QStringLiteral("2")});
    auto request = m_client->get(std::move(query), XtreamJsonShape::object);
    const XtreamJsonResponse response = co_await request;
    QList<ShortEpgListing> out;
    for (const QJsonValue &entry : xtreamServiceListings(response.data ? response.data->toObject() : QJsonObject{})) {
        if (!entry.isObject())
            continue;
        ShortEpgListing listing = ShortEpgListing::fromJson(entry.toObject());
        if (!listing.title.isEmpty())
            out.append(std::move(listing));
    }
    co_return out;
}

QCoro::Task<QList<CatchupProgramme>> XtreamService::getArchiveEpg(qint64 streamId) const
{
    XtreamQuery query = actionQuery(QStringLiteral("get_simple_data_table"));
    query.append({QStringLiteral("stream_id"), QString::number(streamId)});
    auto request = m_client->get(std::move(query), XtreamJsonShape::object);
    const XtreamJsonResponse response = co_await request;
    QList<CatchupProgramme> out;
    for (const QJsonValue &entry : xtreamServiceListings(response.data ? response.data->toObject() : QJsonObject{})) {
        if (!entry.isObject())
            continue;
        // fromJson gives none for an entry it cannot use; such entries are left out and the rest
        // keep the panel's order.
        if (auto programme = CatchupProgramme::fromJson(entry.toObject()))
            out.append(std::move(*programme));
    }
    co_return out;
}

QCoro::Task<std::shared_ptr<XtreamByteStream>> XtreamService::getXmltvStream() const
{
    // Returned as an unread stream, so the guide is not gathered in memory here.
    return m_client->getByteStream(authParams());
}

QString XtreamService::streamUrl(StreamKind kind, qint64 id, const QString &ext) const
{
    // Any kind other than live and movie falls to "series", so a new kind needs its own branch
    // here.
    const QString path = kind == StreamKind::live    ? QStringLiteral("live")
                         : kind == StreamKind::movie ? QStringLiteral("movie")
                                                     : QStringLiteral("series");
    return m_credential.streamUrl(path, id, ext);
}

QString XtreamService::catchupStreamUrl(qint64 streamId, const CatchupRequest &request, const QString &ext) const
{
    return m_credential.timeshiftUrl(request.minutes, request.xtreamStart(), streamId, ext);
}

std::optional<QDateTime> XtreamService::rateLimitedUntil() const
{
    const auto &throttle = m_client->throttle();
    // None when the client has no throttle. buildXtreamClient takes the throttle by account, so a
    // pause is still seen after the client is rebuilt for that account.
    return throttle ? throttle->pausedUntil() : std::nullopt;
}

} // namespace tavoro
