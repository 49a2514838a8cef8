// The active profile's favourites as a cell: the set of inner keys, rebuilt on a profile switch
// and after each change it makes; every change is uploaded to the account right away.
#pragma once

#include "framework/cells.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

class FavoritesNotifier : public fw::Notifier<QSet<QString>> {
public:
    QSet<QString> build() override;
    bool isFavorite(const QString &type, qint64 id) const;
    QCoro::Task<> toggle(QString type, qint64 id);
    QCoro::Task<> setFavorite(QString type, qint64 id, bool favourite);

    static QString favoriteTypePrefix(const QString &type) { return type + QLatin1Char('_'); }
    static QString favoriteKey(const QString &type, qint64 id) { return favoriteTypePrefix(type) + QString::number(id); }
    // The ids of the keys of a set with the prefix (a type's: "<type>_<id>"), in no order; keys
    // that do not parse are skipped.
    static QList<qint64> idsWithPrefix(const QSet<QString> &keys, const QString &prefix);
};

inline const auto favoritesProvider = fw::NotifierProvider<FavoritesNotifier>({.name = "favoritesProvider"});

} // namespace tavoro
