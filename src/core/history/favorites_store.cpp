/*
 * Reads and writes favourites as entries whose key and value are the same text, type and id joined
 * by "_". Adding checks the pair first, and listing parses each stored text again, so bad values
 * never reach callers.
 */
#include "favorites_store.h"

namespace tavoro {

namespace {

bool favoriteTypeKnown(const QString &type)
{
    return type == QLatin1String("live") || type == QLatin1String("vod") || type == QLatin1String("movie")
        || type == QLatin1String("series");
}

} // namespace

ProfileEntries FavoritesStore::favoriteEntries() const
{
    return m_storage.profileEntries(storagebox::favorites);
}

bool FavoritesStore::_isValidFavorite(const QString &type, qint64 id)
{
    const QString folded = type == QLatin1String("movie") ? QStringLiteral("vod") : type;
    // Ids start at 1: "vod" with 4711 is accepted, "vod" with 0 is not.
    return favoriteTypeKnown(folded) && id > 0;
}

std::optional<ParsedFavoriteKey> FavoritesStore::parseFavoriteKey(const QString &value)
{
    // "movie_12" gives type "vod" and id "12". "vod" alone has no id part and "vod_x" no number,
    // so both give none. The id stays text, trimmed.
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
    // A refused favourite ends quietly, without an error, so callers must read the store to learn
    // the outcome.
    if (!_isValidFavorite(type, id))
        co_return;
    favoriteEntries().put(_innerFavoriteKey(type, id), BoxValue(_innerFavoriteKey(type, id)));
}

QCoro::Task<> FavoritesStore::removeFavorite(QString type, qint64 id)
{
    favoriteEntries().remove(_innerFavoriteKey(type, id));
    co_return;
}

QStringList FavoritesStore::allFavorites() const
{
    QStringList out;
    for (const ProfileEntries::Entry &stored : favoriteEntries().entries()) {
        const auto text = stored.value.toText();
        if (text && parseFavoriteKey(*text))
            out.append(*text);
    }
    return out;
}

QCoro::Task<> FavoritesStore::clearFavoritesForProfile(QString profileId)
{
    m_storage.profileEntriesFor(storagebox::favorites, profileId).removeAll();
    co_return;
}

} // namespace tavoro
