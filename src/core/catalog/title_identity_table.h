#pragma once

// The identities of one grouping run held as numbers from a shared text pool, with what each
// distinct key yields (relaxed key, words, ordinals, bucket keys) worked out once per key.
// Decides exactly as movieIdentitiesCompatible / seriesIdentitiesCompatible, only faster.

#include "core/models/movie.h"
#include "movie_identity.h"
#include "core/models/series.h"
#include "core/models/title_normalization.h"
#include "title_token_pool.h"

#include <QVarLengthArray>

#include <optional>
#include <vector>

namespace tavoro {

class TitleIdentityTable {
public:
    enum class Kind { movie, series };

    // Numbers into the table's shared list store.
    struct Ids {
        quint32 begin{0};
        quint32 count{0};
    };

    explicit TitleIdentityTable(Kind kind);
    void reserve(qsizetype entries);

    // Adds the entry's identity and returns its index. `providerTitle` receives
    // normalizeVodTitle of the entry's name, which the identity needs anyway.
    qsizetype addMovie(const Movie &movie, NormalizedTitle *providerTitle = nullptr);
    qsizetype addSeries(const Series &series, NormalizedTitle *providerTitle = nullptr);

    // The text work of adding an entry, which needs no table and may run on any thread;
    // addPrepared then adds exactly the entry that addMovie would.
    struct Prepared {
        qint64 tmdbId{0};
        int year{0};
        // comparison form of the title without its alias brackets
        QString key;
        // TitleTokenPool::hashOf(key), for prefetch
        quint32 keyHash{0};
        // with alias brackets: the whole name's comparison form, then each alias's
        QStringList alternateKeys;
    };
    static Prepared prepareMovie(const Movie &movie, NormalizedTitle *providerTitle = nullptr);
    qsizetype addPrepared(const Prepared &prepared);
    // Brings what adding this entry reads into the cache, in steps 0, 1, 2 taken a few entries
    // apart before it is added (see TitleTokenPool::prefetch): a large list's keys and their
    // facts are scattered over tables far larger than the cache.
    void prefetch(const Prepared &prepared, int step) const;
    // Brings entry i into the cache ahead of comparing it; only a hint.
    void prefetchEntry(qsizetype i) const;

    qsizetype size() const { return qsizetype(m_entries.size()); }
    Kind kind() const { return m_kind; }
    // 0 when absent.
    qint64 tmdbId(qsizetype i) const { return m_entries[size_t(i)].tmdbId; }
    int year(qsizetype i) const { return m_entries[size_t(i)].year; }
    quint32 key(qsizetype i) const { return m_entries[size_t(i)].key; }
    Ids bucketKeys(qsizetype i) const { return m_entries[size_t(i)].bucketKeys; }
    quint32 listAt(Ids ids, quint32 k) const { return m_lists[ids.begin + k]; }

    // By the table's kind; symmetric.
    bool compatible(qsizetype a, qsizetype b);
    // The same identity as strings, as movieIdentity / seriesIdentity give it.
    MovieIdentity unpack(qsizetype i);

private:
    struct Entry {
        qint64 tmdbId{0};
        int year{0};
        quint32 key{0};
        quint32 relaxedKey{0};
        Ids matchKeys;
        Ids bucketKeys;
        Ids contentTokens;
    };

    // What one distinct key yields; parts marked lazily are filled on first use.
    struct KeyFacts {
        quint32 relaxed{0};
        // Significant tokens with their variants, in order, repeats kept.
        Ids sequence;
        Ids buckets;
        Ids seriesContent;
        bool haveOrdinals{false};
        Ids ordinals;
        Ids ordinalsWithoutTailOne;
        bool haveWords{false};
        Ids words;
        bool haveShortTokens{false};
        Ids digitTokens;
        int leadingLetter{-1};
        bool haveSolo{false};
        quint32 withoutTrailingOne{0};
        bool strippedHasTwoWords{false};
    };

    using Tokens = QVarLengthArray<QStringView, 16>;
    using Scratch = QVarLengthArray<quint32, 32>;

    // Year text: the title's own, else `year`, else `fallbackYear`.
    static Prepared prepareEntry(const QString &name, qint64 tmdbId, const std::optional<QString> &year,
                                 const std::optional<QString> &fallbackYear, bool (*isAlias)(QStringView),
                                 NormalizedTitle *providerTitle);
    qsizetype addEntry(const QString &name, qint64 tmdbId, const std::optional<QString> &year,
                       const std::optional<QString> &fallbackYear, bool (*isAlias)(QStringView),
                       NormalizedTitle *providerTitle);
    KeyFacts &facts(quint32 key);
    const KeyFacts &ordinalFacts(quint32 key);
    const KeyFacts &wordFacts(quint32 key);
    const KeyFacts &shortTokenFacts(quint32 key);
    const KeyFacts &soloFacts(quint32 key);
    quint32 joined(const Scratch &ids, qsizetype count);
    Ids store(const Scratch &ids);
    Ids storeSortedSet(Scratch &ids);

    std::optional<bool> decidedByKeys(const Entry &a, const Entry &b);
    bool canIgnoreSoloTailOne(const Entry &a, const Entry &b);
    bool sameFilm(quint32 ka, quint32 kb, int yearA, int yearB);
    bool moviesCompatible(const Entry &a, const Entry &b);
    bool seriesCompatible(const Entry &a, const Entry &b);
    bool sameIds(Ids a, Ids b) const;
    qsizetype sharedCount(Ids a, Ids b) const;
    QStringList texts(Ids ids) const;

    Kind m_kind;
    TitleTokenPool m_pool;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_lists;
    std::vector<KeyFacts> m_facts;
    // Key number → index into m_facts, or -1.
    std::vector<qint32> m_factsOf;
    quint32 m_tailOne{0};
    quint32 m_tailZero{0};
    QString m_buffer;
};

}  // namespace tavoro
