// Each viewer profile's favourite live channels, movies and series in the box "favorites"
// (box key profile id + "|" + inner key, value the inner key such as vod_4711).
#pragma once

#include "core/storage/local_storage.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

struct ParsedFavoriteKey {
    QString type; // "movie" already read as "vod"
    QString id;
};

class FavoritesStore {
public:
    explicit FavoritesStore(LocalStorage &storage) : m_storage(storage) {}

    QCoro::Task<> addFavorite(QString type, qint64 id);
    QCoro::Task<> removeFavorite(QString type, qint64 id);
    // The scoped profile's inner keys in box key order; values that no longer parse are left out.
    QStringList allFavorites() const;
    QCoro::Task<> clearFavoritesForProfile(QString profileId);

    static QString _innerFavoriteKey(const QString &type, qint64 id) { return type + QLatin1Char('_') + QString::number(id); }
    static bool _isValidFavorite(const QString &type, qint64 id);
    // Splits at every "_": the last part is the id, the rest joined again is the type.
    static std::optional<ParsedFavoriteKey> parseFavoriteKey(const QString &value);
    // The scoped profile's entries of the box "favorites".
    ProfileEntries favoriteEntries() const;

private:
    LocalStorage &m_storage;
};

} // namespace tavoro
