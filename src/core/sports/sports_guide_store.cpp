/*
 * Keeps a list of programmes on disk as JSON and reads it back whole or not at all. Writing goes
 * from pathOf through encodeStoredSportsGuide to a temporary file that is renamed over the real
 * one; reading takes the same pathOf and then decodeStoredSportsGuide, which compares the stored
 * key before it looks at any programme. The file key picks the file, while the stored key inside
 * decides whether its content may be used. Times go to disk in microseconds but carry only whole
 * milliseconds.
 */
#include "sports_guide_store.h"

#include "core/models/json_write.h"
#include "core/models/whole_number.h"
#include "framework/utf8_data.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tavoro {

namespace {

// The milliseconds whose microseconds fit in 64 bits.
constexpr qint64 kMinMillis = std::numeric_limits<qint64>::min() / 1000;
constexpr qint64 kMaxMillis = std::numeric_limits<qint64>::max() / 1000;

// Held to the range microseconds can say: an instant past it is written as the edge.
qint64 microsOf(const QDateTime &t)
{
    // The clamp must come before the multiplication, which would otherwise overflow 64 bits for a
    // far-off instant.
    return std::clamp(t.toMSecsSinceEpoch(), kMinMillis, kMaxMillis) * 1000;
}

// Microseconds to an instant, rounded toward negative infinity to the millisecond; one whose
// millisecond is past what microseconds can say again is no instant.
std::optional<QDateTime> instantOf(const QJsonValue &v)
{
    const auto micros = wholenumber::jsonInteger(v);
    if (!micros)
        return std::nullopt;
    // Integer division cuts toward zero, so a negative remainder takes one more off: -1500 gives
    // -1 - 1 = -2, while -2000 has no remainder and stays -2.
    const qint64 ms = *micros / 1000 - (*micros % 1000 < 0 ? 1 : 0);
    // Only the low end needs this check: the lowest 64-bit value rounds down to one below
    // kMinMillis, while the highest divides to exactly kMaxMillis.
    if (ms < kMinMillis)
        return std::nullopt;
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The key becomes a file name, so separators, dots and capitals are refused, as is a length
// outside 1 to 40.
bool plainWord(const QString &key)
{
    if (key.isEmpty() || key.size() > 40)
        return false;
    for (const QChar c : key)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    return true;
}

} // namespace

QByteArray encodeStoredSportsGuide(const QString &storedKey, qint64 readAtMicros, const QList<XmltvProgramme> &programmes)
{
    QByteArray out("{\"key\":");
    appendJsonString(out, storedKey);
    out.append(",\"readAt\":").append(QByteArray::number(readAtMicros)).append(",\"programmes\":[");
    for (qsizetype i = 0; i < programmes.size(); ++i) {
        const XmltvProgramme &p = programmes[i];
        if (i > 0)
            out.append(',');
        // Entries are positional: decodeStoredSportsGuide reads the four values by index, so a
        // change of order or count here must be made there too.
        out.append('[');
        appendJsonString(out, p.channel);
        out.append(',').append(QByteArray::number(microsOf(p.start))).append(',').append(QByteArray::number(microsOf(p.stop)));
        out.append(',');
        appendJsonString(out, p.text);
        out.append(']');
    }
    out.append("]}");
    return out;
}

std::optional<StoredSportsGuide> decodeStoredSportsGuide(const QByteArray &json, const QString &storedKey)
{
    const QJsonDocument doc = fw::parseJsonData(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (!o.value("key").isString() || o.value("key").toString() != storedKey)
        return std::nullopt;
    const auto readAt = wholenumber::jsonInteger(o.value("readAt"));
    if (!readAt || !o.value("programmes").isArray())
        return std::nullopt;
    StoredSportsGuide out;
    out.readAtMicros = *readAt;
    const QJsonArray list = o.value("programmes").toArray();
    out.programmes.reserve(list.size());
    for (const QJsonValue &v : list) {
        const QJsonArray a = v.toArray();
        // One malformed entry rejects the whole guide, so a caller never gets a silently shortened
        // list.
        if (!v.isArray() || a.size() != 4 || !a[0].isString() || !a[3].isString())
            return std::nullopt;
        const auto start = instantOf(a[1]);
        const auto stop = instantOf(a[2]);
        if (!start || !stop)
            return std::nullopt;
        out.programmes.append(XmltvProgramme{a[0].toString(), *start, *stop, a[3].toString()});
    }
    return out;
}

QString SportsGuideStore::pathOf(const QString &fileKey) const
{
    if (!plainWord(fileKey) || m_folder.isEmpty())
        return {};
    return m_folder + QStringLiteral("/sports_guides/") + fileKey + QStringLiteral(".json");
}

void SportsGuideStore::write(const QString &fileKey, const QString &storedKey, qint64 readAtMicros,
                             const QList<XmltvProgramme> &programmes) const
{
    const QString path = pathOf(fileKey);
    if (path.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems.
    const QString tmp = path + u'.' + QString::number(readAtMicros) + QStringLiteral(".tmp");
    QFile file(tmp);
    const QByteArray body = encodeStoredSportsGuide(storedKey, readAtMicros, programmes);
    // A short write or a failed flush counts as a failure, and then the earlier file stays in
    // place.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body) == body.size() && file.flush();
    file.close();
    // rename(2) replaces the old file in one step
    if (!written || std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(tmp);
}

std::optional<StoredSportsGuide> SportsGuideStore::read(const QString &fileKey, const QString &storedKey) const
{
    const QString path = pathOf(fileKey);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decodeStoredSportsGuide(file.readAll(), storedKey);
}

} // namespace tavoro
