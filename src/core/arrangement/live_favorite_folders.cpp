/*
 * Turns the record of favourite folders into JSON text and back, merges the records of two devices
 * and carries out the edits made through the cell. An edit checks its input against the current
 * state, changes a copy, stamps the changed part with the current time and hands the copy to
 * write, which drops old marks, stores the text, sets the state and pushes. Those times are what
 * mergedWith compares, so an edit that skipped its stamp could lose to an older one. Folder ids
 * tie the parts together: assignments and deletion marks are both checked against the folder list,
 * which therefore has to be settled first in decoding and merging.
 */
#include "live_favorite_folders.h"

#include "arrangement_json.h"

#include "core/storage/local_storage.h"
#include "core/storage/preference_keys.h"
#include "framework/clock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace tavoro {

namespace {

constexpr int kFavoriteFolderNameMax = 24;

// Names differing only in case clash, such as "News" and "news". mergedWith keys names by toLower
// as well, so the two have to change together.
bool favoriteFolderNamesClash(const QString &a, const QString &b)
{
    return a.toLower() == b.toLower();
}

// A stored change time: a whole number of milliseconds above 0; anything else is none.
std::optional<qint64> folderTimeOf(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const auto n = exactWholeNumber(v.toDouble());
    return n && *n > 0 ? n : std::nullopt;
}

// The text as a quoted and escaped JSON string. QJsonDocument takes an array or object at the top,
// so the text is wrapped in a one-element array and the two brackets are cut off: ["News"] becomes
// "News", quotes kept.
QString jsonText(const QString &s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

qint64 nowMs()
{
    return fw::Clock::instance().nowMs();
}

} // namespace

// White space is collapsed before the length is measured, so runs of spaces do not use up the
// limit. Text of nothing but white space comes out empty, which createFolder, renameFolder and
// fromJson all refuse.
QString LiveFavoriteFolder::normalizeName(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString name = text.trimmed();
    name.replace(spaces, QStringLiteral(" "));
    if (name.size() > kFavoriteFolderNameMax) {
        name.truncate(kFavoriteFolderNameMax);
        // The cut can fall just after a space: 23 letters, a space and another word are cut to 24
        // units, and this takes the space off again, leaving 23.
        while (!name.isEmpty() && name.back().isSpace())
            name.chop(1);
    }
    return name;
}

// None unless both id and name have text left after trimming. The name goes through the same
// normalizing as typed ones, so a longer stored name is shortened on reading; a missing or
// unusable time becomes 0 and does not cost the folder.
std::optional<LiveFavoriteFolder> LiveFavoriteFolder::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    LiveFavoriteFolder f;
    f.id = (o.contains(QStringLiteral("id")) ? arrangementTextOf(o.value(QStringLiteral("id"))) : QString()).trimmed();
    f.name = normalizeName(o.contains(QStringLiteral("name")) ? arrangementTextOf(o.value(QStringLiteral("name"))) : QString());
    if (f.id.isEmpty() || f.name.isEmpty())
        return std::nullopt;
    f.changedAt = folderTimeOf(o.value(QStringLiteral("t"))).value_or(0);
    return f;
}

QJsonObject LiveFavoriteFolder::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    // A time of 0 is left out, and fromJson reads the absence back as 0. Milliseconds since the
    // epoch lie far below 2^53, so the double holds them exactly.
    if (changedAt > 0)
        o.insert(QStringLiteral("t"), double(changedAt));
    return o;
}

// An absent or empty id finds no folder. mergedWith relies on this when it uses an empty text for
// a stream that has no folder.
std::optional<LiveFavoriteFolder> LiveFavoriteFolders::folderById(const std::optional<QString> &id) const
{
    if (!id || id->isEmpty())
        return std::nullopt;
    for (const auto &f : folders)
        if (f.id == *id)
            return f;
    return std::nullopt;
}

std::optional<QString> LiveFavoriteFolders::folderIdOfStream(qint64 streamId) const
{
    for (const auto &[s, f] : assignments)
        if (s == streamId)
            return f;
    return std::nullopt;
}

LiveFavoriteFolders LiveFavoriteFolders::pruned() const
{
    LiveFavoriteFolders next = *this;
    // Change times of the dropped assignments stay in assignedAt.
    next.assignments.removeIf([this](const auto &a) { return !hasFolder(a.second); });
    return next;
}

// Put together by hand so that the members and entries keep the order given here, where a
// QJsonObject would sort its keys. Folder f1 named News holding stream 7, without times, gives
// {"v":1,"folders":[{"id":"f1","name":"News"}],"items":{"7":"f1"}}.
QString LiveFavoriteFolders::encode() const
{
    const auto json = jsonText;
    QStringList fs;
    for (const auto &f : folders) {
        const QString time = f.changedAt > 0 ? QStringLiteral(",\"t\":") + QString::number(f.changedAt) : QString();
        // All three texts go into one arg call, which replaces in a single pass; with chained
        // calls a folder named "%2" would be taken for a placeholder.
        fs.append(QStringLiteral("{\"id\":%1,\"name\":%2%3}").arg(json(f.id), json(f.name), time));
    }
    QStringList items;
    for (const auto &[s, f] : assignments)
        items.append(json(QString::number(s)) + QLatin1Char(':') + json(f));
    // The outer brace stays open here, as the optional members below are appended before the
    // return closes it.
    QString out = QStringLiteral("{\"v\":1,\"folders\":[%1],\"items\":{%2}").arg(fs.join(QLatin1Char(',')), items.join(QLatin1Char(',')));
    // records written without times keep their old text
    if (!assignedAt.isEmpty()) {
        QStringList times;
        for (auto it = assignedAt.cbegin(); it != assignedAt.cend(); ++it)
            times.append(json(QString::number(it.key())) + QLatin1Char(':') + QString::number(it.value()));
        out += QStringLiteral(",\"times\":{") + times.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (!deletedAt.isEmpty()) {
        QStringList deleted;
        for (auto it = deletedAt.cbegin(); it != deletedAt.cend(); ++it)
            deleted.append(json(it.key()) + QLatin1Char(':') + QString::number(it.value()));
        out += QStringLiteral(",\"deleted\":{") + deleted.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (orderedAt > 0)
        out += QStringLiteral(",\"ordered\":") + QString::number(orderedAt);
    return out + QLatin1Char('}');
}

// Text that is no JSON object gives an empty record, while a bad single entry only costs itself.
// The folders are read first, because items and deletions are checked against them; of two folders
// with the same id the first stays.
LiveFavoriteFolders LiveFavoriteFolders::decode(const QString &text)
{
    const auto parsed = arrangementJsonObject(text);
    if (!parsed)
        return {};
    const QJsonObject &o = *parsed;
    const QJsonValue fv = o.value(QStringLiteral("folders"));
    // A missing or null list counts as no folders and reading goes on, so deletion marks survive;
    // any other type gives up the whole record.
    if (!fv.isUndefined() && !fv.isNull() && !fv.isArray())
        return {};
    LiveFavoriteFolders out;
    for (const QJsonValue &e : fv.toArray()) {
        const auto f = LiveFavoriteFolder::fromJson(e);
        if (f && !out.hasFolder(f->id))
            out.folders.append(*f);
    }
    if (const QJsonValue iv = o.value(QStringLiteral("items")); iv.isObject()) {
        const QJsonObject items = iv.toObject();
        for (auto it = items.begin(); it != items.end(); ++it) {
            bool ok = false;
            const qint64 stream = it.key().toLongLong(&ok);
            const QString folder = arrangementTextOf(it.value()).trimmed();
            // Keys such as "7a", "0" or "-3" are dropped, as are streams pointing to a folder that
            // was not read.
            if (ok && stream > 0 && out.hasFolder(folder))
                out.assignments.append({stream, folder});
        }
    }
    // Times are kept for streams without an assignment too, since that is how a cleared one is
    // remembered.
    if (const QJsonValue tv = o.value(QStringLiteral("times")); tv.isObject()) {
        const QJsonObject times = tv.toObject();
        for (auto it = times.begin(); it != times.end(); ++it) {
            bool ok = false;
            const qint64 stream = it.key().toLongLong(&ok);
            if (const auto at = folderTimeOf(it.value()); ok && stream > 0 && at)
                out.assignedAt.insert(stream, *at);
        }
    }
    if (const QJsonValue dv = o.value(QStringLiteral("deleted")); dv.isObject()) {
        const QJsonObject deleted = dv.toObject();
        for (auto it = deleted.begin(); it != deleted.end(); ++it) {
            const QString id = it.key().trimmed();
            // a folder that is there was not deleted after all
            if (const auto at = folderTimeOf(it.value()); !id.isEmpty() && at && !out.hasFolder(id))
                out.deletedAt.insert(id, *at);
        }
    }
    out.orderedAt = folderTimeOf(o.value(QStringLiteral("ordered"))).value_or(0);
    return out;
}

// Works in an order that matters: deletions are united first, then folders are picked against
// them, then equal names are folded together, and only then are streams placed in the folders that
// remain.
LiveFavoriteFolders LiveFavoriteFolders::mergedWith(const LiveFavoriteFolders &other) const
{
    LiveFavoriteFolders out;
    out.deletedAt = deletedAt;
    for (auto it = other.deletedAt.cbegin(); it != other.deletedAt.cend(); ++it)
        out.deletedAt[it.key()] = std::max(out.deletedAt.value(it.key(), 0), it.value());

    // The order of the side that reordered by hand last; on a tie the other side's, as it is
    // what every device has last agreed on, so all of them end with the same order. Folders
    // only the second side has follow.
    out.orderedAt = std::max(orderedAt, other.orderedAt);
    // With mine [A, C] ordered at 100 and theirs [B, A] at 200 the result is B, A, C. Two records
    // never reordered are 0 against 0, a tie.
    const bool mineFirst = orderedAt > other.orderedAt;
    const LiveFavoriteFolders &first = mineFirst ? *this : other;
    const LiveFavoriteFolders &second = mineFirst ? other : *this;
    QStringList order;
    for (const auto &f : first.folders)
        order.append(f.id);
    for (const auto &f : second.folders)
        if (!order.contains(f.id))
            order.append(f.id);
    for (const QString &id : order) {
        const auto mine = folderById(id);
        const auto theirs = other.folderById(id);
        LiveFavoriteFolder pick;
        if (mine && theirs) {
            // the later change; equal times pick by name, so both devices pick the same
            const bool takeTheirs = theirs->changedAt != mine->changedAt ? theirs->changedAt > mine->changedAt
                                                                          : theirs->name > mine->name;
            pick = takeTheirs ? *theirs : *mine;
        } else {
            // Every id in order came from one of the two sides, so when mine is absent theirs is
            // there.
            pick = mine ? *mine : *theirs;
        }
        // Deleted at 500 and renamed at 500 is gone; renamed at 501 it stays, and its mark is
        // removed below so that no id is both a folder and deleted.
        if (const auto deleted = out.deletedAt.constFind(id); deleted != out.deletedAt.cend() && *deleted >= pick.changedAt)
            continue;
        out.deletedAt.remove(id);
        out.folders.append(pick);
    }

    // Two devices may each have made a folder of the same name: the earlier one (then the
    // smaller id) takes the other's channels on every device alike.
    QList<LiveFavoriteFolder> byAge = out.folders;
    // Sorts a copy, leaving out.folders in the order worked out above. The ids are distinct, so no
    // two entries compare equal and both devices get the same sequence.
    std::sort(byAge.begin(), byAge.end(), [](const LiveFavoriteFolder &a, const LiveFavoriteFolder &b) {
        return a.changedAt != b.changedAt ? a.changedAt < b.changedAt : a.id < b.id;
    });
    QHash<QString, QString> keptByName;
    QHash<QString, QString> foldedInto;
    for (const auto &f : byAge) {
        const QString name = f.name.toLower();
        if (const auto kept = keptByName.constFind(name); kept != keptByName.cend()) {
            foldedInto.insert(f.id, *kept);
            // With f1 "News" at 100 and f2 "news" at 200, f2 is folded into f1 and marked deleted
            // at 200. The folder's own time, not the current one, keeps the result dependent on
            // the two records alone; at least 1, because decode discards a time of 0.
            out.deletedAt[f.id] = std::max<qint64>(1, f.changedAt);
        } else {
            keptByName.insert(name, f.id);
        }
    }
    out.folders.removeIf([&](const LiveFavoriteFolder &f) { return foldedInto.contains(f.id); });

    QList<qint64> streams;
    for (const auto &[s, f] : other.assignments)
        streams.append(s);
    for (const auto &[s, f] : assignments)
        if (!streams.contains(s))
            streams.append(s);
    // Streams with only a time were cleared on that side, and the clearing has to reach the result
    // too.
    for (const qint64 s : other.assignedAt.keys() + assignedAt.keys())
        if (!streams.contains(s))
            streams.append(s);
    for (const qint64 s : streams) {
        const qint64 mineAt = assignedAt.value(s, 0);
        const qint64 theirsAt = other.assignedAt.value(s, 0);
        const QString mine = folderIdOfStream(s).value_or(QString());
        const QString theirs = other.folderIdOfStream(s).value_or(QString());
        // One lookup is enough, since a folder that others were folded into is never folded
        // itself.
        const QString mineNow = foldedInto.value(mine, mine);
        const QString theirsNow = foldedInto.value(theirs, theirs);
        QString folder;
        // The later change wins even when it is a clearing: mine in f1 at 100 against theirs
        // cleared at 200 leaves the stream without a folder, with 200 as its time.
        if (theirsAt != mineAt) {
            folder = theirsAt > mineAt ? theirsNow : mineNow;
        } else if (out.hasFolder(mineNow) != out.hasFolder(theirsNow)) {
            // a folder folded away on the other device: its channels went to the kept one
            folder = out.hasFolder(mineNow) ? mineNow : theirsNow;
        } else {
            // Picking the greater id gives the same answer whichever device does the merge.
            folder = std::max(mineNow, theirsNow);
        }
        if (mineAt > 0 || theirsAt > 0)
            out.assignedAt.insert(s, std::max(mineAt, theirsAt));
        if (out.hasFolder(folder))
            out.assignments.append({s, folder});
    }
    return out;
}

// A mark exactly at ms stays. Times of streams that are still in a folder are kept at any age, as
// later merges compare them.
LiveFavoriteFolders LiveFavoriteFolders::withoutMarksBefore(qint64 ms) const
{
    LiveFavoriteFolders next = *this;
    next.deletedAt.removeIf([ms](const auto &it) { return it.value() < ms; });
    next.assignedAt.removeIf([&](const auto &it) { return it.value() < ms && !next.folderIdOfStream(it.key()); });
    return next;
}

// Folder order counts, assignment order does not, since decode yields assignments in the key order
// of the JSON object. Equal sizes and a match for each entry suffice because a stream has one
// entry.
bool LiveFavoriteFolders::operator==(const LiveFavoriteFolders &o) const
{
    if (folders != o.folders || assignments.size() != o.assignments.size() || assignedAt != o.assignedAt
        || deletedAt != o.deletedAt || orderedAt != o.orderedAt)
        return false;
    for (const auto &[s, f] : assignments)
        if (o.folderIdOfStream(s) != f)
            return false;
    return true;
}

QString newLiveFavoriteFolderId()
{
    const qint64 micros = fw::Clock::instance().nowMs() * 1000;
    // Tells apart ids made within the same millisecond, whose first part is identical.
    const quint32 random = QRandomGenerator::global()->bounded(0x100000u);
    return QStringLiteral("f") + QString::number(micros, 36) + QString::number(random, 36);
}

QString getLiveFavoriteFoldersRaw(const LocalStorage &storage)
{
    return storage.readProfileText(prefkeys::liveFavoriteFolders);
}

void setLiveFavoriteFoldersRaw(LocalStorage &storage, const QString &text)
{
    storage.writeProfileText(prefkeys::liveFavoriteFolders, text);
}

// The name is normalized before the comparison, so " news " is refused when "News" exists. The new
// folder goes to the end of the list.
std::optional<QString> LiveFavoriteFoldersNotifier::createFolder(const QString &name)
{
    const QString normalized = LiveFavoriteFolder::normalizeName(name);
    if (normalized.isEmpty())
        return std::nullopt;
    for (const auto &f : state().folders)
        if (favoriteFolderNamesClash(f.name, normalized))
            return std::nullopt;
    LiveFavoriteFolders next = state();
    const QString id = newLiveFavoriteFolderId();
    next.folders.append({id, normalized, nowMs()});
    write(std::move(next));
    return id;
}

bool LiveFavoriteFoldersNotifier::renameFolder(const QString &folderId, const QString &name)
{
    const QString normalized = LiveFavoriteFolder::normalizeName(name);
    if (normalized.isEmpty() || !state().hasFolder(folderId))
        return false;
    for (const auto &f : state().folders)
        if (f.id != folderId && favoriteFolderNamesClash(f.name, normalized))
            return false;
    LiveFavoriteFolders next = state();
    for (auto &f : next.folders) {
        if (f.id == folderId) {
            f.name = normalized;
            f.changedAt = nowMs();
        }
    }
    write(std::move(next));
    return true;
}

void LiveFavoriteFoldersNotifier::deleteFolder(const QString &folderId)
{
    if (!state().hasFolder(folderId))
        return;
    LiveFavoriteFolders next = state();
    next.folders.removeIf([&](const LiveFavoriteFolder &f) { return f.id == folderId; });
    // Without this mark a merge would take the folder back from a device that still has it.
    next.deletedAt.insert(folderId, nowMs());
    write(next.pruned());
}

bool LiveFavoriteFoldersNotifier::moveFolder(const QString &folderId, int toIndex)
{
    const auto &list = state().folders;
    const auto from = std::find_if(list.begin(), list.end(), [&](const LiveFavoriteFolder &f) { return f.id == folderId; });
    if (from == list.end())
        return false;
    const int fromIndex = int(from - list.begin());
    // The folder was found, so the list is not empty and the upper bound is at least 0, as
    // std::clamp needs. In [A, B, C], moving A to 9 gives 2 and the order B, C, A.
    const int to = std::clamp(toIndex, 0, int(list.size()) - 1);
    if (to == fromIndex)
        return false;
    LiveFavoriteFolders next = state();
    next.folders.move(fromIndex, to);
    // Only the order is stamped; a folder's own changedAt stays, so a move cannot override a
    // rename made elsewhere.
    next.orderedAt = nowMs();
    write(std::move(next));
    return true;
}

// No folder id means clearing. Setting what is already set returns early, so a repeated call does
// not renew the time and win over a change made on another device.
void LiveFavoriteFoldersNotifier::assign(qint64 streamId, const std::optional<QString> &folderId)
{
    if (streamId <= 0)
        return;
    if (folderId && !state().hasFolder(*folderId))
        return;
    if (state().folderIdOfStream(streamId) == folderId)
        return;
    LiveFavoriteFolders next = state();
    if (!folderId) {
        next.assignments.removeIf([&](const auto &a) { return a.first == streamId; });
    } else {
        // Replaces the entry in place to keep one per stream; folderIdOfStream stops at the first
        // match and would not see a second.
        auto it = std::find_if(next.assignments.begin(), next.assignments.end(), [&](const auto &a) { return a.first == streamId; });
        if (it != next.assignments.end())
            it->second = *folderId;
        else
            next.assignments.append({streamId, *folderId});
    }
    next.assignedAt.insert(streamId, nowMs());
    write(std::move(next));
}

// The text is encoded before the state is set, because next is moved from there. Old marks go
// first, so the stored text and the state agree.
void LiveFavoriteFoldersNotifier::write(LiveFavoriteFolders next)
{
    next = next.withoutMarksBefore(nowMs() - favoritefolders::kMarkLifetimeMs);
    setLiveFavoriteFoldersRaw(storage(), next.encode());
    setState(std::move(next));
    pushActivePreferences();
}

} // namespace tavoro
