// The watch history of each viewer profile in the box "watch_history" (entry key profile id +
// "|" + type + "_" + id), its deletion markers (tombstones) and the one history lock.
#pragma once

#include "core/storage/local_storage.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

namespace historyfield {
inline const QString type = QStringLiteral("type");
inline const QString id = QStringLiteral("id");
inline const QString name = QStringLiteral("name");
inline const QString poster = QStringLiteral("poster");
inline const QString ext = QStringLiteral("ext");
inline const QString progress = QStringLiteral("progress");
inline const QString lastPositionMs = QStringLiteral("lastPositionMs");
inline const QString durationMs = QStringLiteral("durationMs");
inline const QString seriesId = QStringLiteral("seriesId");
inline const QString timestamp = QStringLiteral("timestamp");
} // namespace historyfield

using HistoryTombstones = QHash<QString, qint64>;

// Operates on the given storage's scoped profile (the active one, or the one of withProfileScope).
class WatchHistoryStore {
public:
    static constexpr int kMaxTombstones = 300;

    explicit WatchHistoryStore(LocalStorage &storage) : m_storage(storage) {}

    // Copies of the scoped profile's entries, newest first, without "live" entries.
    QList<QVariantMap> getWatchHistory() const;
    QCoro::Task<QList<QVariantMap>> getWatchHistoryAsync();

    QCoro::Task<> addToHistory(QString type, qint64 id, QString name, std::optional<QString> poster = {},
                               std::optional<QString> ext = {}, std::optional<qint64> seriesId = {});
    QCoro::Task<> updateProgress(QString type, qint64 id, double progress, qint64 lastPositionMs, qint64 durationMs);
    QCoro::Task<> patchHistoryMetadata(QString type, qint64 id, QString name, std::optional<QString> poster = {},
                                       std::optional<QString> ext = {});
    QCoro::Task<> removeFromHistory(QString type, qint64 id, std::optional<qint64> seriesId = {});
    QCoro::Task<> removeSeriesGroupFromHistory(QSet<qint64> seriesIds);
    QCoro::Task<> removeMovieGroupFromHistory(QSet<qint64> movieIds);
    QCoro::Task<> clearHistory();
    QCoro::Task<> clearWatchHistoryForProfile(QString profileId);
    QCoro::Task<> clearHistoryTombstonesUpTo(qint64 upToMs, std::optional<QString> profileId = {});

    static QString innerKey(const QString &type, qint64 id) { return type + QLatin1Char('_') + QString::number(id); }
    HistoryTombstones _historyTombstones(const std::optional<QString> &profileId = std::nullopt) const;
    void _writeHistoryTombstones(const HistoryTombstones &markers, const std::optional<QString> &profileId = std::nullopt);
    void _addHistoryTombstones(const QStringList &innerKeys);
    void _dropHistoryTombstone(const QString &innerKey);

private:
    // The scoped profile's entries of the box "watch_history".
    ProfileEntries historyEntries() const;
    QList<QVariantMap> collectWatchHistory() const;
    QCoro::Task<> removeGroup(QString type, QString idField, QSet<qint64> ids);
    // Changes an existing entry under the history lock; an absent entry stays absent.
    QCoro::Task<> patchExistingEntry(QString type, qint64 id, std::function<void(BoxMap &)> patch);
    std::optional<QString> tombstoneProfile(const std::optional<QString> &profileId) const;

    LocalStorage &m_storage;
};


} // namespace tavoro
