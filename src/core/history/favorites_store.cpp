#include "favorites_store.h"

#include "core/storage/box_store.h"

namespace tavoro {

namespace {

bool favoriteTypeKnown(const QString &type)
{
    return type == QLatin1String("live") || type == QLatin1String("vod") || type == QLatin1String("movie")
        || type == QLatin1String("series");
}

} // namespace

BoxFile *FavoritesStore::favoritesBox()
{
    try {
        if (!BoxStore::instance().isOpen(storagebox::favorites))
            return nullptr;
        return &LocalStorage::box(storagebox::favorites);
    } catch (const std::exception &) {
        return nullptr;
    }
}

bool FavoritesStore::_isValidFavorite(const QString &type, qint64 id)
{
    const QString folded = type == QLatin1String("movie") ? QStringLiteral("vod") : type;
    return favoriteTypeKnown(folded) && id > 0;
}

std::optional<ParsedFavoriteKey> FavoritesStore::parseFavoriteKey(const QString &value)
{
    QStringList parts = value.split(QLatin1Char('_'));
    if (parts.size() < 2)
        return std::nullopt;
    const QString id = parts.takeLast().trimmed();
    QString type = parts.join(QLatin1Char('_'));
    if (type == QLatin1String("movie"))
        type = QStringLiteral("vod");
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    if (!favoriteTypeKnown(type) || !ok || n <= 0)
        return std::nullopt;
    return ParsedFavoriteKey{type, id};
}

QCoro::Task<> FavoritesStore::addFavorite(QString type, qint64 id)
{
    const auto key = m_storage._scopedStoreKey(_innerFavoriteKey(type, id));
    BoxFile *box = favoritesBox();
    if (!_isValidFavorite(type, id) || !key || !box)
        co_return;
    box->put(*key, BoxValue(_innerFavoriteKey(type, id)));
}

QCoro::Task<> FavoritesStore::removeFavorite(QString type, qint64 id)
{
    const auto key = m_storage._scopedStoreKey(_innerFavoriteKey(type, id));
    BoxFile *box = favoritesBox();
    if (!key || !box)
        co_return;
    box->remove(*key);
}

QStringList FavoritesStore::allFavorites() const
{
    const auto profile = m_storage._scopedProfileId();
    BoxFile *box = favoritesBox();
    if (!profile || profile->isEmpty() || !box)
        return {};
    const QString prefix = *profile + QLatin1Char('|');
    QStringList out;
    for (const BoxKey &key : box->keys()) {
        if (!key.isText() || !key.text().startsWith(prefix))
            continue;
        const auto value = box->get(key);
        const auto text = value ? value->toText() : std::nullopt;
        if (text && parseFavoriteKey(*text))
            out.append(*text);
    }
    return out;
}

QCoro::Task<> FavoritesStore::clearFavoritesForProfile(QString profileId)
{
    BoxFile *box = favoritesBox();
    if (profileId.isEmpty() || !box)
        co_return;
    const QString prefix = profileId + QLatin1Char('|');
    for (const BoxKey &key : box->keys()) {
        if (key.isText() && key.text().startsWith(prefix))
            box->remove(key);
    }
}

} // namespace tavoro
