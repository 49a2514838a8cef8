// The stored discovery result of a library: the rows with the full records of their titles, kept
// per profile in the catalogue folder, and the stamps that say whether a stored result may still
// be shown (hidden categories, language rules) and whether it is current (signature).
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavoro {

template<typename Record>
struct LibraryGenreRail {
    QString genre;
    QList<Record> items;
    bool operator==(const LibraryGenreRail &) const = default;
};

template<typename Record>
struct LibraryDiscoveryRows {
    QList<Record> mustWatch;
    QList<Record> newArrivals;
    QList<LibraryGenreRail<Record>> rails;
    bool operator==(const LibraryDiscoveryRows &) const = default;
};

namespace librarydiscovery {
inline constexpr auto rulesVersion = "v6";
}

// Hidden category ids sorted as text and joined with ",".
QString libraryDiscoveryHiddenStamp(const QSet<QString> &hiddenCategoryIds);
QString libraryDiscoveryRulesStamp(const QStringList &preferredLanguages);

struct LibraryDiscoverySignatureParts {
    QString language;
    QStringList preferredLanguages;
    // the merged catalogue file (0 and 0 when it cannot be examined)
    qint64 catalogueBytes{0};
    qint64 catalogueModifiedMs{0};
    QHash<QString, QString> categoryNames;
    QString historyStamp;
    QString hiddenStamp;
    qint64 week{0};
};
QString libraryDiscoverySignature(const LibraryDiscoverySignatureParts &parts);

template<typename Record>
QJsonObject libraryDiscoveryResultJson(const QString &signature, const QString &hiddenStamp, const QString &rulesStamp,
                                       const LibraryDiscoveryRows<Record> &rows);
// Unreadable records and rails without a label or titles are skipped.
template<typename Record>
LibraryDiscoveryRows<Record> libraryDiscoveryRowsFromJson(const QJsonObject &result);

// The stored result, or nothing when the file is missing, unreadable or not a JSON object.
std::optional<QJsonObject> readLibraryDiscoveryResultFile(const QString &path);

// Each computation of a result file takes the next generation and writes a draft named by it;
// only the newest generation may replace the file. Main thread only.
class LibraryDiscoveryGenerations {
public:
    int start(const QString &resultPath);
    bool isNewest(const QString &resultPath, int generation) const;
    static QString draftPath(const QString &resultPath, int generation);

private:
    QHash<QString, int> m_newest;
};

} // namespace tavoro
