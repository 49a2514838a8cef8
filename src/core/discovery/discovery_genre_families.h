// The one genre vocabulary of discovery: twenty families with labels, editorial ranks, TMDB ids
// and aliases; label resolution, rail ordering helpers and the compact history snapshot.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tavoro {

class AppLocalizations;

enum class DiscoveryContentKind { movie, series };

QString discoveryContentKindName(DiscoveryContentKind kind);

struct DiscoveryGenreFamily {
    QString key;
    QString frenchLabel;
    QString englishLabel;
    int movieRank{0};
    int seriesRank{0};
    QStringList aliases;
};

namespace discoverygenre {
inline constexpr int notAFamilyRank = 999;
inline constexpr int railHeadSize = 12;
inline constexpr int railMinDistinctHead = 5;
inline constexpr double railDuplicateShare = 0.65;
inline constexpr int spreadRailSize = 18;
inline constexpr int snapshotMaxEntries = 36;
inline constexpr double snapshotMinProgress = 0.12;
} // namespace discoverygenre

// All families in table order ("adventure" included).
const QList<DiscoveryGenreFamily> &discoveryGenreFamilies();
const DiscoveryGenreFamily *discoveryGenreFamily(const QString &key);

// Canonical family key of a free-text genre label, or none; memoised per thread.
std::optional<QString> discoveryGenreFamilyKey(const QString &label);
QString _canonicalGenreFamilyKey(const QString &key);
std::optional<QString> _resolveGenreFamilyKey(const QString &label);
bool _containsGenreAlias(const QString &text, const QString &alias);

QString discoveryGenreLabel(const QString &key, const QString &languageTag);
QList<int> discoveryGenreTmdbIds(const QString &key, DiscoveryContentKind kind);
int discoveryGenreEditorialRank(const QString &key, DiscoveryContentKind kind);
QStringList discoveryGenreFamilyKeysByEditorialRank(DiscoveryContentKind kind);

double discoveryGenreRailPriority(int itemCount, const QString &key, DiscoveryContentKind kind, double affinity);
bool duplicatesDiscoveryGenreRail(const QList<qint64> &railIds, const QList<QSet<qint64>> &acceptedRails);
QList<qint64> spreadDiscoveryGenreRailIds(const QList<qint64> &railIds, const QSet<qint64> &shownIds);

// The genres offered by the TMDB genre browse views, in display order.
const QList<int> &tmdbBrowseGenreIds(DiscoveryContentKind kind);
std::optional<int> tmdbBrowseGenreIdForFamily(const QString &key, DiscoveryContentKind kind);
// The message key of a browse genre ("tmdbGenreAction"), empty for other ids.
QString tmdbBrowseGenreMessageKey(int genreId);
QString tmdbBrowseGenreLabel(const AppLocalizations &messages, int genreId);

struct DiscoveryHistoryEntry {
    qint64 id{0};
    QString name;
    double progress{0};
    qint64 timestamp{0};
    QString type;
    bool operator==(const DiscoveryHistoryEntry &) const = default;
};

// Equal exactly when the signatures are equal, so cells holding one notify on real changes only.
struct DiscoveryHistorySnapshot {
    QString signature;
    QList<DiscoveryHistoryEntry> entries;
    bool operator==(const DiscoveryHistorySnapshot &other) const { return signature == other.signature; }
};

DiscoveryHistorySnapshot discoveryHistorySnapshotFromMaps(const QList<QVariantMap> &history,
                                                          const std::optional<QString> &type = std::nullopt);

} // namespace tavoro
