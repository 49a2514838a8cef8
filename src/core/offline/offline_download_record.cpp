/*
 * Translates a download record between its struct and the map kept in storage, and derives from it
 * the storage key, the episode identity and the player's address. toBox and fromBox share the
 * names in the key namespace, so a field survives a restart only while both of them handle it.
 * Reading forgives absent values and numbers stored where text is expected, but a numeric key that
 * holds something else raises OfflineRecordTypeError, which the repository catches entry by entry.
 * The functions keep no state between calls and hand back new values.
 */
#include "offline_download_record.h"

#include "core/models/title_normalization.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

namespace key {
// These names are stored data: after a rename fromBox would miss the value in existing entries and
// quietly use its default.
const QString contentKind = QStringLiteral("contentKind");
const QString streamId = QStringLiteral("streamId");
const QString seriesId = QStringLiteral("seriesId");
const QString title = QStringLiteral("title");
const QString seriesName = QStringLiteral("seriesName");
const QString episodeTitle = QStringLiteral("episodeTitle");
const QString seasonNumber = QStringLiteral("seasonNumber");
const QString episodeNumber = QStringLiteral("episodeNumber");
const QString poster = QStringLiteral("poster");
const QString posterLocalPath = QStringLiteral("posterLocalPath");
const QString ext = QStringLiteral("ext");
const QString localPath = QStringLiteral("localPath");
const QString status = QStringLiteral("status");
const QString progress = QStringLiteral("progress");
const QString receivedBytes = QStringLiteral("receivedBytes");
const QString totalBytes = QStringLiteral("totalBytes");
const QString error = QStringLiteral("error");
const QString updatedAtMs = QStringLiteral("updatedAtMs");
} // namespace key

// Folds a missing key and a stored null into one case, so the nulls toBox writes come back as
// empty optionals.
std::optional<BoxValue> present(const BoxValue &map, const QString &name)
{
    auto v = map.member(name);
    if (!v || v->isNull())
        return std::nullopt;
    return v;
}

// The text form of whatever is stored: numbers as their decimal text.
std::optional<QString> textOf(const BoxValue &map, const QString &name)
{
    const auto v = present(map, name);
    if (!v)
        return std::nullopt;
    if (auto t = v->toText())
        return t;
    // The integer goes before the double to keep all digits: QString::number(double) writes six
    // significant ones, so 1234567 would become "1.23457e+06".
    if (auto i = v->toInt())
        return QString::number(*i);
    if (auto d = v->toNumber())
        return QString::number(*d);
    if (auto b = v->toBool())
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    // What QVariant cannot turn into text ends as an empty but present string, so a value_or
    // default in fromBox does not apply to it.
    return v->toVariant().toString();
}

// Absent or null gives nullopt, a finite number gives a whole one, and the rest, NaN and infinity
// included, throws.
std::optional<qint64> integerOf(const BoxValue &map, const QString &name)
{
    const auto v = present(map, name);
    if (!v)
        return std::nullopt;
    if (auto i = v->toInt())
        return i;
    if (auto d = v->toNumber(); d && std::isfinite(*d)) {
        // a hand-edited 1e300 must not overflow the conversion
        constexpr double kLimit = 9.2e18;
        // The limit lies just under the qint64 maximum of about 9.223e18. The fraction is cut
        // toward zero: 3.9 gives 3 and -3.9 gives -3.
        return qint64(std::trunc(std::clamp(*d, -kLimit, kLimit)));
    }
    throw OfflineRecordTypeError("download record: " + name.toStdString() + " is not a number");
}

std::optional<double> realOf(const BoxValue &map, const QString &name)
{
    const auto v = present(map, name);
    if (!v)
        return std::nullopt;
    if (auto d = v->toNumber())
        return d;
    throw OfflineRecordTypeError("download record: " + name.toStdString() + " is not a number");
}

// An empty optional becomes a null box value, which present() later reads as absent.
BoxValue boxOf(const std::optional<QString> &v) { return v ? BoxValue(*v) : BoxValue(); }
BoxValue boxOf(const std::optional<qint64> &v) { return v ? BoxValue(*v) : BoxValue(); }

} // namespace

// An unset field in Changes means "leave as it is", which is why emptying a field needs a flag of
// its own. The flags are applied after the values, and that order gives them precedence: error "x"
// together with clearError ends with no error. updatedAtMs does not advance by itself; the caller
// passes the new time, on which the newest-first lists depend.
OfflineDownloadRecord OfflineDownloadRecord::copyWith(const Changes &c) const
{
    OfflineDownloadRecord r = *this;
    if (c.status)
        r.status = *c.status;
    if (c.progress)
        r.progress = *c.progress;
    if (c.receivedBytes)
        r.receivedBytes = *c.receivedBytes;
    if (c.totalBytes)
        r.totalBytes = c.totalBytes;
    if (c.localPath)
        r.localPath = c.localPath;
    if (c.error)
        r.error = c.error;
    if (c.updatedAtMs)
        r.updatedAtMs = *c.updatedAtMs;
    if (c.clearLocalPath)
        r.localPath.reset();
    if (c.clearPosterLocalPath)
        r.posterLocalPath.reset();
    if (c.clearTotalBytes)
        r.totalBytes.reset();
    if (c.clearError)
        r.error.reset();
    return r;
}

// Builds on a default record, so the status is queued, the progress 0 and updatedAtMs 0 until the
// caller sets a time. The poster's address is kept, its local copy is not.
OfflineDownloadRecord OfflineDownloadRecord::freshOfSameTitle() const
{
    OfflineDownloadRecord r;
    r.contentKind = contentKind;
    r.streamId = streamId;
    r.title = title;
    r.poster = poster;
    r.ext = ext;
    if (isEpisode()) {
        r.seriesId = seriesId;
        r.seriesName = seriesName;
        r.episodeTitle = episodeTitle;
        r.seasonNumber = seasonNumber;
        r.episodeNumber = episodeNumber;
    }
    return r;
}

// The prefix keeps a movie and an episode with the same number apart: 42 gives "vod_42" or
// "ep_42". A kind other than vod takes the episode form.
QString OfflineDownloadRecord::innerKey() const
{
    return contentKind == downloadkind::vod ? innerKeyVod(streamId) : innerKeySeriesEpisode(streamId);
}

QString OfflineDownloadRecord::innerKeyVod(qint64 streamId) { return QStringLiteral("vod_") + QString::number(streamId); }

QString OfflineDownloadRecord::innerKeySeriesEpisode(qint64 streamId)
{
    return QStringLiteral("ep_") + QString::number(streamId);
}

BoxValue OfflineDownloadRecord::toBox() const
{
    BoxMap m;
    m.reserve(18);
    m.emplace_back(key::contentKind, contentKind);
    m.emplace_back(key::streamId, streamId);
    m.emplace_back(key::seriesId, boxOf(seriesId));
    m.emplace_back(key::title, title);
    m.emplace_back(key::seriesName, boxOf(seriesName));
    m.emplace_back(key::episodeTitle, boxOf(episodeTitle));
    m.emplace_back(key::seasonNumber, boxOf(seasonNumber));
    m.emplace_back(key::episodeNumber, boxOf(episodeNumber));
    m.emplace_back(key::poster, boxOf(poster));
    m.emplace_back(key::posterLocalPath, boxOf(posterLocalPath));
    m.emplace_back(key::ext, ext);
    m.emplace_back(key::localPath, boxOf(localPath));
    m.emplace_back(key::status, status);
    m.emplace_back(key::progress, double(progress));
    m.emplace_back(key::receivedBytes, receivedBytes);
    m.emplace_back(key::totalBytes, boxOf(totalBytes));
    m.emplace_back(key::error, boxOf(error));
    m.emplace_back(key::updatedAtMs, updatedAtMs);
    return BoxValue::map(std::move(m));
}

OfflineDownloadRecord OfflineDownloadRecord::fromBox(const BoxValue &v, qint64 nowMs)
{
    // Reported through the same exception as a bad number, so readers need a single catch.
    if (!v.mapValue())
        throw OfflineRecordTypeError("download record: not a map");
    OfflineDownloadRecord r;
    r.contentKind = textOf(v, key::contentKind).value_or(downloadkind::vod);
    r.streamId = integerOf(v, key::streamId).value_or(0);
    r.seriesId = integerOf(v, key::seriesId);
    r.title = textOf(v, key::title).value_or(QString());
    r.seriesName = textOf(v, key::seriesName);
    r.episodeTitle = textOf(v, key::episodeTitle);
    r.seasonNumber = integerOf(v, key::seasonNumber);
    r.episodeNumber = integerOf(v, key::episodeNumber);
    r.poster = textOf(v, key::poster);
    r.posterLocalPath = textOf(v, key::posterLocalPath);
    r.ext = textOf(v, key::ext).value_or(QStringLiteral("mp4"));
    r.localPath = textOf(v, key::localPath);
    r.status = textOf(v, key::status).value_or(downloadstatus::queued);
    r.progress = realOf(v, key::progress).value_or(0.0);
    r.receivedBytes = integerOf(v, key::receivedBytes).value_or(0);
    r.totalBytes = integerOf(v, key::totalBytes);
    r.error = textOf(v, key::error);
    // A record without a time counts as updated just now and therefore sorts ahead of older ones.
    r.updatedAtMs = integerOf(v, key::updatedAtMs).value_or(nowMs);
    return r;
}

// A series name that is more than blanks decides the route: with one the stored fields are used,
// otherwise the title is taken apart.
OfflineEpisodeIdentity OfflineEpisodeIdentity::of(const OfflineDownloadRecord &r)
{
    OfflineEpisodeIdentity id;
    const QString series = r.seriesName.value_or(QString()).trimmed();
    if (!series.isEmpty()) {
        id.seriesName = series;
        const QString own = r.episodeTitle.value_or(QString()).trimmed();
        id.episodeTitle = own.isEmpty() ? r.title : own;
        id.seasonNumber = r.seasonNumber;
        id.episodeNumber = r.episodeNumber;
        return id;
    }
    // older records carry only "Series - Episode" in their title
    const QString title = r.title.trimmed();
    // Cuts at the first separator, three characters long: "Dark - Secrets - Part 2" gives head
    // "Dark" and rest "Secrets - Part 2". With no separator both stay the whole title.
    const qsizetype at = title.indexOf(QLatin1String(" - "));
    QString head = title;
    QString rest = title;
    if (at >= 1) {
        head = title.left(at);
        rest = title.mid(at + 3);
    }
    const IptvEpisodeTitleParts parts = parseIptvEpisodeTitleParts(rest, head);
    id.seriesName = head.trimmed();
    id.episodeTitle = parts.title;
    if (parts.season)
        id.seasonNumber = *parts.season;
    // A parsed episode number below 1 is dropped and the field stays absent, while a parsed season
    // is taken even when it is 0.
    if (parts.episode && *parts.episode >= 1)
        id.episodeNumber = *parts.episode;
    return id;
}

// A missing poster is sent as empty text, but a missing seriesId leaves its key out, so the reader
// has to test for that one. The episode identity is not passed on.
QVariantMap OfflinePlaybackArgs::toExtra() const
{
    QVariantMap m{{QStringLiteral("offlinePlayback"), true},
                  {QStringLiteral("filePath"), localPath},
                  {QStringLiteral("mediaType"), mediaType},
                  {QStringLiteral("streamId"), streamId},
                  {QStringLiteral("title"), title},
                  {QStringLiteral("poster"), poster.value_or(QString())},
                  {QStringLiteral("resumeMs"), resumeMs}};
    if (seriesId)
        m.insert(QStringLiteral("seriesId"), *seriesId);
    return m;
}

// The extension is read from the file's name, after the last dot, with mp4 when there is none.
// Title and poster are percent-encoded because a bare "&" or "#" would cut the query short: "Tom &
// Ann" becomes "Tom%20%26%20Ann". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString offlinePlayerLocation(const OfflinePlaybackArgs &a)
{
    QString ext = QFileInfo(a.localPath).suffix();
    if (ext.isEmpty())
        ext = QStringLiteral("mp4");
    const auto encode = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QStringLiteral("/player/") + a.mediaType + QLatin1Char('/') + QString::number(a.streamId) + QStringLiteral("?ext=")
        + ext + QStringLiteral("&title=") + encode(a.title) + QStringLiteral("&poster=")
        + (a.poster && !a.poster->isEmpty() ? encode(*a.poster) : QString()) + QStringLiteral("&resume=")
        + QString::number(a.resumeMs);
}

} // namespace tavoro
