// What the home genre rails need of one kind's catalogue, worked out once per catalogue version
// and content language: each title's families, titles by id, by stored match title and by
// history title key, and each family's titles in score order. A profile's rails are then cut
// from it without walking the whole catalogue. Scores (the language fit reads every name's
// tags, the costly part), a family's order and the title-key lookup are worked out when first
// asked for, safely across threads, so workers share one index through a shared_ptr.
#pragma once

#include "home_genre_scoring.h"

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

// Texts kept side by side in one buffer, each as Latin-1 when all its characters fit, else as its
// UTF-16 units, so a text reads back exactly; 4 bytes a text beside its characters.
class HomeGenrePackedTexts {
public:
    void reserve(qsizetype texts, qsizetype bytes);
    void append(const QString &text);
    QString at(qsizetype i) const;
    qsizetype size() const { return m_starts.empty() ? 0 : qsizetype(m_starts.size()) - 1; }
    void squeeze();
    void clear();

private:
    static constexpr quint32 kWide = 0x80000000u;
    std::vector<char> m_bytes;
    // where each text starts (kWide marks UTF-16), and one more for the end of the last
    std::vector<quint32> m_starts;
};

// The index keeps of each title only what its answers need (id, name, families, the score's
// parts and the match title), not the title's other texts, packed: a title's families are a
// number into the distinct lists of families, its texts sit in one buffer, the lookups by id and
// each family's members are 32-bit positions in shared arrays instead of hash tables and lists.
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
    qsizetype size() const { return qsizetype(m_ids.size()); }
    // A copy of the title's id, name and families.
    HomeGenreIndexedTitle at(qsizetype i) const { return {idAt(i), nameAt(i), familiesAt(i)}; }
    qint64 idAt(qsizetype i) const { return m_ids[size_t(i)]; }
    QString nameAt(qsizetype i) const { return m_names.at(i); }
    const QStringList &familiesAt(qsizetype i) const { return m_familySets[m_familySetOf[size_t(i)]]; }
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
    struct FromTitles {};
    HomeGenreCatalogIndex(FromTitles, const TitleSource &titles, const QHash<QString, QString> &categoryNames,
                          DiscoveryContentKind kind, QString language, qsizetype expectedSize);
    void add(const HomeGenrePayloadItem &item, HomeGenreFamilies &families, QHash<QStringList, quint32> &familySets);
    void finish();
    void indexFamilies();
    // the positions of the titles with this id, in catalogue order
    std::pair<const qint32 *, const qint32 *> withId(qint64 id) const;
    double scoreLocked(qsizetype i, bool watched) const;
    void indexMatchTitles() const;

    DiscoveryContentKind m_kind;
    QString m_language;
    std::vector<qint64> m_ids;
    HomeGenrePackedTexts m_names;
    std::vector<QStringList> m_familySets;
    std::vector<quint32> m_familySetOf;
    // every position, by id and then catalogue order
    std::vector<qint32> m_byId;
    // each title's match title until the chains are made of them (then emptied)
    mutable HomeGenrePackedTexts m_matchTitles;
    std::vector<std::optional<int>> m_matchYears;
    // titles of one match title chained in catalogue order: first and last, and each one's next
    mutable std::once_flag m_matchTitlesOnce;
    mutable QHash<QString, std::pair<qsizetype, qsizetype>> m_matchTitleChains;
    mutable std::vector<qsizetype> m_nextSameMatchTitle;
    // each family's titles in catalogue order: a stretch (start, count) of one array
    std::vector<qint32> m_familyMembers;
    QHash<QString, std::pair<qint32, qint32>> m_families;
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
