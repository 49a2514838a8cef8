// One search index file held by the search worker: the normalised search key of every kept
// record and where each record's line is, read back and decoded only when the record is returned.
// A loaded catalogue keeps its file open and reads the lines from it (a replaced file is a new
// one, so the open one stays as it was loaded); one made from bytes keeps the kept lines in one
// block. Bad lines are skipped and counted; a file that cannot be read fails.
#pragma once

#include "core/models/fuzzy_search.h"
#include "search_word_index.h"

#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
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

    // The kind's file and hidden categories (any other kind is live).
    const std::optional<QString> &indexPath(const QString &kind) const;
    const QStringList &hiddenCategoryIds(const QString &kind) const;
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

    qsizetype size() const { return qsizetype(m_lineStarts.size()); }
    const FuzzySearchIndex &keys() const { return m_keys; }
    const SearchWordIndex &words() const { return m_words; }
    // The keys' hits for a query, scoring only the keys its words can be in.
    std::vector<FuzzyScanHit> search(QStringView query, qsizetype limit) const { return m_keys.search(query, limit, m_words); }
    // The record at a position, decoded from its line.
    QJsonObject entry(qsizetype i) const;
    // Lines that were not a JSON object and were left out.
    int skippedLines() const { return m_skippedLines; }

private:
    // offset: where the line begins in the file (loaded catalogues only)
    // the record's search key goes straight into the index: a list of all the keys beside it
    // would be some 10 MB more while a 100k catalogue loads
    void add(QByteArrayView line, qint64 offset, const QSet<QString> &hidden, bool vod);

    // finishes the keys and builds their word index
    void finish();

    FuzzySearchIndex m_keys;
    SearchWordIndex m_words;
    // the kept lines, in memory (made from bytes) or where they are in the open file (loaded);
    // the file's lines are not held: at 100k films they are a tenth of the application's memory
    QByteArray m_lineBytes;
    std::shared_ptr<QFile> m_file;
    std::vector<qint64> m_lineStarts;
    std::vector<quint32> m_lineSizes;
    // the kept lines' bytes: no more than 32-bit offsets reach, as when they were one block
    qint64 m_keptBytes{0};
    int m_skippedLines{0};
};

} // namespace tavoro
