// One search index file held by the search worker: the normalised search key of every kept
// record and the record lines themselves as one byte block with 32-bit end offsets, decoded only
// when a record is returned. Bad lines are skipped and counted; a file that cannot be read fails.
#pragma once

#include "core/models/fuzzy_search.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavoro {

// The profile's three search index files and hidden categories; the signature changes whenever
// a file or a hidden set does.
struct SearchIndexConfig {
    QString signature;
    std::optional<QString> moviesIndexPath;
    std::optional<QString> seriesIndexPath;
    std::optional<QString> liveIndexPath;
    QStringList hiddenMovieCategoryIds;
    QStringList hiddenSeriesCategoryIds;
    QStringList hiddenLiveCategoryIds;
    bool operator==(const SearchIndexConfig &) const = default;
};

namespace searchkind {
inline const QString movies = QStringLiteral("movies");
inline const QString series = QStringLiteral("series");
inline const QString live = QStringLiteral("live");
} // namespace searchkind

// An index file exists but could not be read to its end.
class SearchIndexReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value as the text a category id or search key compares by ("" for none or objects).
QString searchValueText(const QJsonValue &value);
// The search key of a record: its stored "st", else the normalised name (for films and shows the
// clean title before the name when they differ), as the index writer stores it.
QString searchKeyOfRecord(const QJsonObject &record, bool vod);

class ResidentSearchCatalog {
public:
    ResidentSearchCatalog() = default;

    // A missing path or file gives an empty catalogue; throws SearchIndexReadError when the file
    // cannot be opened or read.
    static ResidentSearchCatalog load(const std::optional<QString> &path, const QSet<QString> &hiddenCategoryIds, bool vod);
    // The same from the lines of a file already read (for tests and fuzzing).
    static ResidentSearchCatalog fromBytes(const QByteArray &bytes, const QSet<QString> &hiddenCategoryIds, bool vod);

    qsizetype size() const { return qsizetype(m_lineEnds.size()); }
    const FuzzySearchIndex &keys() const { return m_keys; }
    // The record at a position, decoded from its line.
    QJsonObject entry(qsizetype i) const;
    // Lines that were not a JSON object and were left out.
    int skippedLines() const { return m_skippedLines; }

private:
    void add(QByteArrayView line, const QSet<QString> &hidden, bool vod, QStringList &keys);

    FuzzySearchIndex m_keys;
    QByteArray m_lineBytes;
    std::vector<quint32> m_lineEnds;
    int m_skippedLines{0};
};

} // namespace tavoro
