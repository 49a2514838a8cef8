/*
 * Holds the pinned and hidden live channels of each category as a value, with its stored JSON text
 * and the merge of two such values. Pinning, unpinning, hiding and showing return changed copies
 * without setting times. The notifier's write() compares such a copy with the current state,
 * stamps the differences, drops old marks, then stores, publishes and pushes it. The times let
 * mergedWith() choose the newer action for each pinned list and each hidden slot, so a removal can
 * win over an older entry on the other side.
 */
#include "live_channel_arrangement.h"

#include "arrangement_json.h"

#include "core/storage/local_storage.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavoro {

namespace {

// Goes through the text form, so 42 and " 42 " both give 42, while 4.5, true, null and a missing
// member give none.
std::optional<qint64> arrangementParseInt(const QJsonValue &v)
{
    bool ok = false;
    const qint64 n = arrangementTextOf(v).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A stored change time: a whole number of milliseconds above 0; anything else is none.
std::optional<qint64> arrangementTimeOf(const QJsonValue &v)
{
    // Unlike ids, times are not accepted as text: "1000" gives none.
    if (!v.isDouble())
        return std::nullopt;
    const auto n = exactWholeNumber(v.toDouble());
    return n && *n > 0 ? n : std::nullopt;
}

QString arrangementJsonText(const QJsonValue &v)
{
    // A QJsonDocument holds only an array or an object, so the value is wrapped in an array and
    // the two brackets are cut off. This leaves Qt to do the quoting and escaping of strings.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

bool hiddenHas(const QList<HiddenLiveChannel> &list, const LiveChannelArrangement::Slot &slot)
{
    return std::any_of(list.begin(), list.end(), [&](const HiddenLiveChannel &h) { return h.category == slot.first && h.id == slot.second; });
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
    // Category and id make up the slot, so an entry without either is refused. The names may be
    // missing and become empty, and a bad time becomes 0, meaning not timed.
    if (h.category.isEmpty() || !id || *id <= 0)
        return std::nullopt;
    h.id = *id;
    h.categoryName = o.contains(QStringLiteral("categoryName")) ? arrangementTextOf(o.value(QStringLiteral("categoryName"))) : QString();
    h.name = o.contains(QStringLiteral("name")) ? arrangementTextOf(o.value(QStringLiteral("name"))) : QString();
    h.hiddenAt = arrangementTimeOf(o.value(QStringLiteral("t"))).value_or(0);
    return h;
}

QJsonObject HiddenLiveChannel::toJson() const
{
    QJsonObject o{{QStringLiteral("category"), category},
                  {QStringLiteral("categoryName"), categoryName},
                  {QStringLiteral("id"), double(id)},
                  {QStringLiteral("name"), name}};
    // Left out when 0, which fromJson() reads back as 0.
    if (hiddenAt > 0)
        o.insert(QStringLiteral("t"), double(hiddenAt));
    return o;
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
            // Removed before it is put in front, so an id is listed once: pinning 3 in [5, 8, 3]
            // gives [3, 5, 8].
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
    LiveChannelArrangement next = *this;
    next.pinned.clear();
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
    // The category is added again behind the others, even if no id was removed, and is dropped
    // when its list runs empty. Unpinning in A turns the category order A, B into B, A, which
    // operator== does not count as a change.
    if (had && !kept.isEmpty())
        next.pinned.append({categoryId, kept});
    return next;
}

LiveChannelArrangement LiveChannelArrangement::hide(const HiddenLiveChannel &entry, const QList<qint64> &streamIds) const
{
    // All the given stream ids lose their pin, but just the entry's own slot becomes hidden. The
    // entry goes to the front and replaces an older one for that slot.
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
    // Leaves no mark of its own; stampedAgainst() finds the missing entry by comparing with the
    // earlier state.
    next.hidden.removeIf([&](const HiddenLiveChannel &h) { return h.category == categoryId && h.id == streamId; });
    return next;
}

QString LiveChannelArrangement::encode() const
{
    // Written by hand: the member order of the stored object is fixed.
    const auto json = arrangementJsonText;
    QStringList pins;
    for (const auto &[c, ids] : pinned) {
        QJsonArray a;
        for (qint64 id : ids)
            a.append(double(id));
        pins.append(json(c) + QLatin1Char(':') + QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)));
    }
    QStringList hides;
    for (const auto &h : hidden) {
        // An entry without a time gets no "t" member at all, so untimed records read and write
        // back alike.
        const QString time = h.hiddenAt > 0 ? QStringLiteral(",\"t\":") + QString::number(h.hiddenAt) : QString();
        // All five texts are filled in by one arg() call. Chained calls would take a "%2" inside a
        // channel name for a placeholder.
        hides.append(QStringLiteral("{\"category\":%1,\"categoryName\":%2,\"id\":%3,\"name\":%4%5}")
                         .arg(json(h.category), json(h.categoryName), QString::number(h.id), json(h.name), time));
    }
    QString out = QStringLiteral("{\"v\":1,\"pinned\":{%1},\"hidden\":[%2]").arg(pins.join(QLatin1Char(',')), hides.join(QLatin1Char(',')));
    // a record written without times keeps its old text
    if (timed) {
        QStringList pinTimes;
        for (auto it = pinnedAt.cbegin(); it != pinnedAt.cend(); ++it)
            pinTimes.append(json(it.key()) + QLatin1Char(':') + QString::number(it.value()));
        QStringList shown;
        for (auto it = unhiddenAt.cbegin(); it != unhiddenAt.cend(); ++it)
            shown.append(QStringLiteral("{\"category\":%1,\"id\":%2,\"t\":%3}")
                             .arg(json(it.key().first), QString::number(it.key().second), QString::number(it.value())));
        out += QStringLiteral(",\"times\":{\"pinned\":{%1},\"unhidden\":[%2]}").arg(pinTimes.join(QLatin1Char(',')), shown.join(QLatin1Char(',')));
    }
    return out + QLatin1Char('}');
}

LiveChannelArrangement LiveChannelArrangement::decode(const QString &text)
{
    const auto parsed = arrangementJsonObject(text);
    if (!parsed)
        return {};
    const QJsonObject &o = *parsed;
    LiveChannelArrangement out;
    const QJsonValue hiddenValue = o.value(QStringLiteral("hidden"));
    // A missing or null "hidden" counts as an empty list, but any other kind that is not an array
    // rejects the whole record, pins included. A "pinned" of the wrong kind is merely passed over.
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
            // Different keys can be equal after trimming, such as " 4" and "4". The later list
            // then replaces the earlier one, which keeps one entry per category, as pinnedIn() and
            // operator== need.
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
        // The first entry of a slot wins, and later repeats are dropped.
        if (std::any_of(out.hidden.begin(), out.hidden.end(), [&](const HiddenLiveChannel &x) { return x.sameSlot(*h); }))
            continue;
        out.hidden.append(*h);
    }
    if (const QJsonValue tv = o.value(QStringLiteral("times")); tv.isObject()) {
        // An empty "times" object is enough to make the record timed, so encode() writes the
        // member again.
        out.timed = true;
        const QJsonObject times = tv.toObject();
        if (const QJsonValue pv = times.value(QStringLiteral("pinned")); pv.isObject()) {
            const QJsonObject po = pv.toObject();
            // A time is kept even for a category with no pinned list: it records when that list
            // was emptied.
            for (auto it = po.begin(); it != po.end(); ++it)
                if (const auto at = arrangementTimeOf(it.value()); at && !it.key().trimmed().isEmpty())
                    out.pinnedAt.insert(it.key().trimmed(), *at);
        }
        // Read after the hidden list because each mark is checked against it. If a slot is marked
        // twice, the later time stays.
        for (const QJsonValue &e : times.value(QStringLiteral("unhidden")).toArray()) {
            const QJsonObject m = e.toObject();
            const QString category = arrangementTextOf(m.value(QStringLiteral("category"))).trimmed();
            const auto id = arrangementParseInt(m.value(QStringLiteral("id")));
            const auto at = arrangementTimeOf(m.value(QStringLiteral("t")));
            // a channel that is hidden was not shown again after all
            if (!category.isEmpty() && id && *id > 0 && at && !hiddenHas(out.hidden, {category, *id}))
                out.unhiddenAt[{category, *id}] = std::max(out.unhiddenAt.value({category, *id}, 0), *at);
        }
    }
    return out;
}

// Called on the new value with the state it came from. Works purely from the differences, so the
// actions themselves need not record what they did.
LiveChannelArrangement LiveChannelArrangement::stampedAgainst(const LiveChannelArrangement &before, qint64 now) const
{
    LiveChannelArrangement next = *this;
    next.timed = true;
    QStringList categories;
    for (const auto &[c, ids] : before.pinned)
        categories.append(c);
    for (const auto &[c, ids] : pinned)
        if (!categories.contains(c))
            categories.append(c);
    // Categories of both sides are compared, so one whose last pin was removed also gets a time.
    // Without it, a merge would bring the old list back from the other side.
    for (const QString &c : categories)
        if (before.pinnedIn(c) != pinnedIn(c))
            next.pinnedAt.insert(c, now);
    for (auto &h : next.hidden) {
        // An entry that was already hidden and has a time keeps it. One that is new, made again or
        // never timed gets the present time.
        if (h.hiddenAt <= 0 || !hiddenHas(before.hidden, {h.category, h.id}))
            h.hiddenAt = now;
        // A slot is either hidden or marked as shown again, not both.
        next.unhiddenAt.remove({h.category, h.id});
    }
    // Entries that have gone leave a mark with the time, which is what beats the other side's
    // older hidden entry in a merge.
    for (const auto &h : before.hidden)
        if (!hiddenHas(next.hidden, {h.category, h.id}))
            next.unhiddenAt.insert({h.category, h.id}, now);
    return next;
}

LiveChannelArrangement LiveChannelArrangement::mergedWith(const LiveChannelArrangement &other) const
{
    LiveChannelArrangement out;
    out.timed = true;

    // pinned lists, category by category; equal times pick the same list on both devices
    QStringList categories;
    for (const auto &[c, ids] : other.pinned)
        categories.append(c);
    for (const auto &[c, ids] : pinned)
        if (!categories.contains(c))
            categories.append(c);
    // Categories known just by a time are included too, since that time may stand for an emptied
    // list that must beat an older one.
    for (const QString &c : other.pinnedAt.keys() + pinnedAt.keys())
        if (!categories.contains(c))
            categories.append(c);
    for (const QString &c : categories) {
        const qint64 mineAt = pinnedAt.value(c, 0);
        const qint64 theirsAt = other.pinnedAt.value(c, 0);
        const QList<qint64> mine = pinnedIn(c);
        const QList<qint64> theirs = other.pinnedIn(c);
        // The later time takes the whole list; lists are not mixed. Times 900 and 700 pick the
        // first, even if it is empty. On a tie, std::max compares element by element, so [5] beats
        // [3, 9] whichever side is "mine". A missing time counts as 0 and loses to any real one.
        const QList<qint64> pick = theirsAt != mineAt ? (theirsAt > mineAt ? theirs : mine) : std::max(mine, theirs);
        // Stored even when the picked list is empty, so the emptying carries on into later merges.
        if (mineAt > 0 || theirsAt > 0)
            out.pinnedAt.insert(c, std::max(mineAt, theirsAt));
        if (!pick.isEmpty())
            out.pinned.append({c, pick});
    }

    // hidden channels, slot by slot; showing again wins a tie
    out.unhiddenAt = unhiddenAt;
    // The later mark of the two sides stays for each slot.
    for (auto it = other.unhiddenAt.cbegin(); it != other.unhiddenAt.cend(); ++it)
        out.unhiddenAt[it.key()] = std::max(out.unhiddenAt.value(it.key(), 0), it.value());
    QList<HiddenLiveChannel> entries;
    // Keeps one entry per slot, the one hidden last. On equal times the entry taken first stays,
    // which is the other side's.
    const auto take = [&](const HiddenLiveChannel &h) {
        for (auto &e : entries) {
            if (e.sameSlot(h)) {
                if (h.hiddenAt > e.hiddenAt)
                    e = h;
                return;
            }
        }
        entries.append(h);
    };
    for (const auto &h : other.hidden)
        take(h);
    for (const auto &h : hidden)
        take(h);
    for (const auto &h : entries) {
        const Slot slot{h.category, h.id};
        // Hidden at 900 and shown at 700 stays hidden; with both at 900 the channel is shown. An
        // untimed entry, at 0, gives way to any mark with a time.
        if (const auto shown = out.unhiddenAt.constFind(slot); shown != out.unhiddenAt.cend() && *shown >= h.hiddenAt)
            continue;
        // The losing mark goes, so that the slot is not both hidden and marked in the result.
        out.unhiddenAt.remove(slot);
        out.hidden.append(h);
    }
    // newest first; equal times keep the other side's order, then this side's
    std::stable_sort(out.hidden.begin(), out.hidden.end(),
                     [](const HiddenLiveChannel &a, const HiddenLiveChannel &b) { return a.hiddenAt > b.hiddenAt; });
    return out;
}

LiveChannelArrangement LiveChannelArrangement::withoutMarksBefore(qint64 ms) const
{
    LiveChannelArrangement next = *this;
    next.unhiddenAt.removeIf([ms](const auto &it) { return it.value() < ms; });
    // The time of a list that still has pins stays however old it is; otherwise that list would
    // count as untimed and lose to any timed one. For emptied lists and shown channels an expired
    // mark is gone for good, and a merge can then bring back what the other side still holds.
    next.pinnedAt.removeIf([&](const auto &it) { return it.value() < ms && next.pinnedIn(it.key()).isEmpty(); });
    return next;
}

bool LiveChannelArrangement::operator==(const LiveChannelArrangement &o) const
{
    if (hidden != o.hidden || pinned.size() != o.pinned.size() || timed != o.timed || pinnedAt != o.pinnedAt
        || unhiddenAt != o.unhiddenAt)
        return false;
    // The order of the categories does not matter, but the order of ids within one does, as does
    // the order of the hidden list. Equal sizes and one entry per category make this one-way
    // search enough.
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
    // Compared before stamping: an action that changes nothing writes nothing. A hidden entry
    // made again carries no time yet; it counts as unchanged when the same one is there.
    LiveChannelArrangement unstamped = next;
    // The times are filled in on a copy, so the value to be stamped still has 0 there. If
    // something else did change, stampedAgainst() gives the entry made again a fresh time.
    for (auto &h : unstamped.hidden)
        for (const auto &was : state().hidden)
            if (h.hiddenAt <= 0 && was.sameSlot(h) && was.categoryName == h.categoryName && was.name == h.name)
                h.hiddenAt = was.hiddenAt;
    if (unstamped == state())
        return;
    const qint64 now = fw::Clock::instance().nowMs();
    // Stamping comes first because it needs the full old state to find differences; old marks are
    // cut from the result.
    next = next.stampedAgainst(state(), now).withoutMarksBefore(now - channelarrangement::kMarkLifetimeMs);
    // Encoded before the value is moved into the state, as nothing may be read from it afterwards.
    setLiveChannelArrangementRaw(storage(), next.encode());
    setState(std::move(next));
    pushActivePreferences();
}

} // namespace tavoro
