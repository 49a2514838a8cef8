#include "live_channel_arrangement.h"

#include "arrangement_json.h"

#include "core/storage/preference_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

namespace {

std::optional<qint64> arrangementParseInt(const QJsonValue &v)
{
    bool ok = false;
    const qint64 n = arrangementTextOf(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

std::optional<HiddenLiveChannel> HiddenLiveChannel::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    HiddenLiveChannel h;
    h.category = (o.contains(QStringLiteral("category")) ? arrangementTextOf(o.value(QStringLiteral("category"))) : QString()).trimmed();
    const auto id = arrangementParseInt(o.value(QStringLiteral("id")));
    if (h.category.isEmpty() || !id || *id <= 0)
        return std::nullopt;
    h.id = *id;
    h.categoryName = o.contains(QStringLiteral("categoryName")) ? arrangementTextOf(o.value(QStringLiteral("categoryName"))) : QString();
    h.name = o.contains(QStringLiteral("name")) ? arrangementTextOf(o.value(QStringLiteral("name"))) : QString();
    return h;
}

QJsonObject HiddenLiveChannel::toJson() const
{
    return QJsonObject{{QStringLiteral("category"), category},
                       {QStringLiteral("categoryName"), categoryName},
                       {QStringLiteral("id"), double(id)},
                       {QStringLiteral("name"), name}};
}

QList<qint64> LiveChannelArrangement::pinnedIn(const QString &categoryId) const
{
    for (const auto &[c, ids] : pinned)
        if (c == categoryId)
            return ids;
    return {};
}

QSet<qint64> LiveChannelArrangement::hiddenIn(const QString &categoryId) const
{
    QSet<qint64> out;
    for (const auto &h : hidden)
        if (h.category == categoryId)
            out.insert(h.id);
    return out;
}

LiveChannelArrangement LiveChannelArrangement::pin(const QString &categoryId, qint64 streamId) const
{
    LiveChannelArrangement next = *this;
    for (auto &[c, ids] : next.pinned) {
        if (c == categoryId) {
            ids.removeAll(streamId);
            ids.prepend(streamId);
            return next;
        }
    }
    next.pinned.append({categoryId, {streamId}});
    return next;
}

LiveChannelArrangement LiveChannelArrangement::unpin(const QString &categoryId, const QList<qint64> &streamIds) const
{
    LiveChannelArrangement next;
    next.hidden = hidden;
    QList<qint64> kept;
    bool had = false;
    for (const auto &[c, ids] : pinned) {
        if (c != categoryId) {
            next.pinned.append({c, ids});
            continue;
        }
        had = true;
        for (qint64 id : ids)
            if (!streamIds.contains(id))
                kept.append(id);
    }
    if (had && !kept.isEmpty())
        next.pinned.append({categoryId, kept});
    return next;
}

LiveChannelArrangement LiveChannelArrangement::hide(const HiddenLiveChannel &entry, const QList<qint64> &streamIds) const
{
    LiveChannelArrangement next = unpin(entry.category, streamIds);
    QList<HiddenLiveChannel> list{entry};
    for (const auto &h : hidden)
        if (!h.sameSlot(entry))
            list.append(h);
    next.hidden = list;
    return next;
}

LiveChannelArrangement LiveChannelArrangement::unhide(const QString &categoryId, qint64 streamId) const
{
    LiveChannelArrangement next = *this;
    next.hidden.removeIf([&](const HiddenLiveChannel &h) { return h.category == categoryId && h.id == streamId; });
    return next;
}

QString LiveChannelArrangement::encode() const
{
    // Written by hand: the member order of the stored object is fixed.
    auto json = [](const QJsonValue &v) {
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    };
    QStringList pins;
    for (const auto &[c, ids] : pinned) {
        QJsonArray a;
        for (qint64 id : ids)
            a.append(double(id));
        pins.append(json(c) + QLatin1Char(':') + QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    }
    QStringList hides;
    for (const auto &h : hidden)
        hides.append(QStringLiteral("{\"category\":%1,\"categoryName\":%2,\"id\":%3,\"name\":%4}")
                         .arg(json(h.category), json(h.categoryName), QString::number(h.id), json(h.name)));
    return QStringLiteral("{\"v\":1,\"pinned\":{%1},\"hidden\":[%2]}").arg(pins.join(QLatin1Char(',')), hides.join(QLatin1Char(',')));
}

LiveChannelArrangement LiveChannelArrangement::decode(const QString &text)
{
    const auto parsed = arrangementJsonObject(text);
    if (!parsed)
        return {};
    const QJsonObject &o = *parsed;
    LiveChannelArrangement out;
    const QJsonValue hiddenValue = o.value(QStringLiteral("hidden"));
    if (!hiddenValue.isUndefined() && !hiddenValue.isNull() && !hiddenValue.isArray())
        return {};
    if (const QJsonValue p = o.value(QStringLiteral("pinned")); p.isObject()) {
        const QJsonObject po = p.toObject();
        for (auto it = po.begin(); it != po.end(); ++it) {
            const QString category = it.key().trimmed();
            if (category.isEmpty() || !it.value().isArray())
                continue;
            QList<qint64> ids;
            for (const QJsonValue &e : it.value().toArray()) {
                const auto n = arrangementParseInt(e);
                if (n && *n >= 1 && !ids.contains(*n))
                    ids.append(*n);
            }
            if (ids.isEmpty())
                continue;
            auto existing = std::find_if(out.pinned.begin(), out.pinned.end(), [&](const auto &e) { return e.first == category; });
            if (existing != out.pinned.end())
                existing->second = ids;
            else
                out.pinned.append({category, ids});
        }
    }
    for (const QJsonValue &e : hiddenValue.toArray()) {
        const auto h = HiddenLiveChannel::fromJson(e);
        if (!h)
            continue;
        if (std::any_of(out.hidden.begin(), out.hidden.end(), [&](const HiddenLiveChannel &x) { return x.sameSlot(*h); }))
            continue;
        out.hidden.append(*h);
    }
    return out;
}

bool LiveChannelArrangement::operator==(const LiveChannelArrangement &o) const
{
    if (hidden != o.hidden || pinned.size() != o.pinned.size())
        return false;
    for (const auto &[c, ids] : pinned) {
        auto it = std::find_if(o.pinned.begin(), o.pinned.end(), [&](const auto &e) { return e.first == c; });
        if (it == o.pinned.end() || it->second != ids)
            return false;
    }
    return true;
}

QString getLiveChannelArrangementRaw(const LocalStorage &storage)
{
    return storage.readProfileText(prefkeys::liveChannelArrangement);
}

void setLiveChannelArrangementRaw(LocalStorage &storage, const QString &text)
{
    storage.writeProfileText(prefkeys::liveChannelArrangement, text);
}

void LiveChannelArrangementNotifier::write(LiveChannelArrangement next)
{
    if (next == state())
        return;
    setLiveChannelArrangementRaw(storage(), next.encode());
    setState(std::move(next));
    pushActivePreferences();
}

} // namespace tavoro
