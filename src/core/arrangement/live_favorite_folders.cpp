#include "live_favorite_folders.h"

#include "arrangement_json.h"

#include "core/storage/preference_keys.h"
#include "framework/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tavoro {

namespace {

constexpr int kFavoriteFolderNameMax = 24;

bool favoriteFolderNamesClash(const QString &a, const QString &b)
{
    return a.toLower() == b.toLower();
}

} // namespace

QString LiveFavoriteFolder::normalizeName(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString name = text.trimmed();
    name.replace(spaces, QStringLiteral(" "));
    if (name.size() > kFavoriteFolderNameMax) {
        name.truncate(kFavoriteFolderNameMax);
        while (!name.isEmpty() && name.back().isSpace())
            name.chop(1);
    }
    return name;
}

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
    return f;
}

QJsonObject LiveFavoriteFolder::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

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
    next.assignments.removeIf([this](const auto &a) { return !hasFolder(a.second); });
    return next;
}

QString LiveFavoriteFolders::encode() const
{
    auto json = [](const QString &s) {
        const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    };
    QStringList fs;
    for (const auto &f : folders)
        fs.append(QStringLiteral("{\"id\":%1,\"name\":%2}").arg(json(f.id), json(f.name)));
    QStringList items;
    for (const auto &[s, f] : assignments)
        items.append(json(QString::number(s)) + QLatin1Char(':') + json(f));
    return QStringLiteral("{\"v\":1,\"folders\":[%1],\"items\":{%2}}").arg(fs.join(QLatin1Char(',')), items.join(QLatin1Char(',')));
}

LiveFavoriteFolders LiveFavoriteFolders::decode(const QString &text)
{
    const auto parsed = arrangementJsonObject(text);
    if (!parsed)
        return {};
    const QJsonObject &o = *parsed;
    const QJsonValue fv = o.value(QStringLiteral("folders"));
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
            if (ok && stream > 0 && out.hasFolder(folder))
                out.assignments.append({stream, folder});
        }
    }
    return out;
}

bool LiveFavoriteFolders::operator==(const LiveFavoriteFolders &o) const
{
    if (folders != o.folders || assignments.size() != o.assignments.size())
        return false;
    for (const auto &[s, f] : assignments)
        if (o.folderIdOfStream(s) != f)
            return false;
    return true;
}

QString newLiveFavoriteFolderId()
{
    const qint64 micros = fw::Clock::instance().nowMs() * 1000;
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
    next.folders.append({id, normalized});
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
    for (auto &f : next.folders)
        if (f.id == folderId)
            f.name = normalized;
    write(std::move(next));
    return true;
}

void LiveFavoriteFoldersNotifier::deleteFolder(const QString &folderId)
{
    if (!state().hasFolder(folderId))
        return;
    LiveFavoriteFolders next = state();
    next.folders.removeIf([&](const LiveFavoriteFolder &f) { return f.id == folderId; });
    write(next.pruned());
}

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
        auto it = std::find_if(next.assignments.begin(), next.assignments.end(), [&](const auto &a) { return a.first == streamId; });
        if (it != next.assignments.end())
            it->second = *folderId;
        else
            next.assignments.append({streamId, *folderId});
    }
    write(std::move(next));
}

void LiveFavoriteFoldersNotifier::write(LiveFavoriteFolders next)
{
    setLiveFavoriteFoldersRaw(storage(), next.encode());
    setState(std::move(next));
    pushActivePreferences();
}

} // namespace tavoro
