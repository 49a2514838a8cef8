// What the home genre rails need of one kind's catalogue, worked out once per catalogue version
// and content language: each title's families, titles by id, by stored match title and by
// history title key, and each family's titles in score order. A profile's rails are then cut
// from it without walking the whole catalogue. Scores (the language fit reads every name's
// tags, the costly part), a family's order and the title-key lookup are worked out when first
// asked for, safely across threads, so workers share one index through a shared_ptr.
#pragma once

#include "home_genre_scoring.h"

#include "core/models/text_pool.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tavoro {

struct HomeGenreIndexedTitle {
    qint64 id{0};
    QString name;
    QStringList families;
};

// The index keeps of each title only what its answers need (id, name, families, the score's
// parts and the match title), not the title's other texts: at 100k titles a third of the room.
class HomeGenreCatalogIndex {
public:
    // Hands every title to `add` in catalogue order; a title need not outlive the call.
    using TitleSource = std::function<void(const std::function<void(const HomeGenrePayloadItem &)> &add)>;

    HomeGenreCatalogIndex(const QList<HomeGenrePayloadItem> &items, const QHash<QString, QString> &categoryNames,
                          DiscoveryContentKind kind, QString language);
    // The titles read one at a time (from a file), so the whole list is never held; expectedSize
    // only sizes the tables.
    static std::shared_ptr<const HomeGenreCatalogIndex> fromTitles(const TitleSource &titles,
                                                                   const QHash<QString, QString> &categoryNames,
                                                                   DiscoveryContentKind kind, QString language,
                                                                   qsizetype expectedSize = 0);
    HomeGenreCatalogIndex(const HomeGenreCatalogIndex &) = delete;
    HomeGenreCatalogIndex &operator=(const HomeGenreCatalogIndex &) = delete;

    DiscoveryContentKind kind() const { return m_kind; }
    const QString &language() const { return m_language; }
    qsizetype size() const { return m_titles.size(); }
    const HomeGenreIndexedTitle &at(qsizetype i) const { return m_titles.at(i); }
    double scoreAt(qsizetype i, bool watched) const;

    // The last title listed with this id (a later duplicate replaces an earlier one).
    std::optional<qsizetype> byId(qint64 id) const;
    // The first title listed with this id.
    std::optional<qsizetype> firstWithId(qint64 id) const;
    // The first title whose history title key is `key`; empty keys find nothing.
    std::optional<qsizetype> byHistoryTitleKey(const QString &key) const;
    // Titles whose stored match title is `key`, in catalogue order.
    QList<qsizetype> byMatchTitle(const QString &key) const;
    // The year of a title's stored match key.
    std::optional<int> matchYearOf(qsizetype i) const;
    // The title that stands for `id` in the family: the first listed with this id and family.
    std::optional<qsizetype> familyMember(const QString &family, qint64 id) const;
    // How many ids the family's titles have.
    qsizetype familySize(const QString &family) const;
    // One title per id among the family's (the first listed), by unwatched score (higher first), then id.
    std::shared_ptr<const QList<qsizetype>> familyByScore(const QString &family) const;

private:
    struct FromTitles {
        // titles that do not outlive the call have their texts copied into the index's pool
        bool poolTexts{false};
    };
    HomeGenreCatalogIndex(FromTitles, const TitleSource &titles, const QHash<QString, QString> &categoryNames,
                          DiscoveryContentKind kind, QString language, qsizetype expectedSize);
    void add(const HomeGenrePayloadItem &item, HomeGenreFamilies &families, TextPool *texts);
    void finish();
    double scoreLocked(qsizetype i, bool watched) const;
    void indexMatchTitles() const;

    DiscoveryContentKind m_kind;
    QString m_language;
    QList<HomeGenreIndexedTitle> m_titles;
    QHash<qint64, qsizetype> m_firstById;
    QHash<qint64, QList<qsizetype>> m_repeatedIds; // every position of an id listed more than once
    // each title's match title until the chains are made of them (then emptied)
    mutable std::vector<QString> m_matchTitles;
    std::vector<std::optional<int>> m_matchYears;
    // titles of one match title chained in catalogue order: first and last, and each one's next
    mutable std::once_flag m_matchTitlesOnce;
    mutable QHash<QString, std::pair<qsizetype, qsizetype>> m_matchTitleChains;
    mutable std::vector<qsizetype> m_nextSameMatchTitle;
    QHash<QString, QList<qsizetype>> m_families; // in catalogue order
    mutable std::mutex m_scoresLock;
    // the parts read from the title's fields when indexed; the language fit, costly, added when
    // the title is first scored
    mutable std::vector<HomeGenreScoreParts> m_parts;
    mutable std::vector<bool> m_languageFitted;
    mutable QHash<QString, std::shared_ptr<const QList<qsizetype>>> m_familiesByScore;
    // most history entries are found by id: the costly title keys are made only when one is not
    mutable std::once_flag m_titleKeysOnce;
    mutable QHash<QString, qsizetype> m_byTitleKey;
};

// The history title key: the comparison key of a name's clean title.
QString homeGenreHistoryTitleKey(const QString &name);

} // namespace tavoro
