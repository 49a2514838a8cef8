#pragma once

// Brand keys of channel names ("Canal+ 2" → "canalplus 2") and finding a broadcaster's channels,
// numbered sibling feeds included, or the channels a thematic request names.

#include "framework/elements_at.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavoro {

QString channelBrandKey(QStringView name);
// The brand key with the word "sports" made singular.
QString channelBrandMatchKey(QStringView name);

namespace brandmatch {

constexpr qsizetype kBrandMatchLimit = 20;

QString singularSport(const QString &brandKey);
bool carriesPlus(QStringView lowerName, QStringView word);
bool isFeedNumber(QStringView word);
bool isSiblingFeed(const QStringList &channelWords, const QStringList &brandWords);
// At least 8 characters and a space: specific enough to be found inside a longer key.
bool isDistinctivePhrase(QStringView text);

struct WantedBrand {
    QString key;
    QString folded;
    QStringList words;
};
QList<WantedBrand> prepareWantedBrands(const QStringList &wantedKeys);
bool matchesWantedBrand(const QList<WantedBrand> &wanted, const QString &candidateMatchKey);

struct WantedPhrase {
    bool distinctive{false};
    QString key;
};
QList<WantedPhrase> prepareWantedPhrases(const QStringList &phrases);
bool matchesWantedPhrase(const QList<WantedPhrase> &wanted, const QString &brandKey, bool keyDistinctive);

}  // namespace brandmatch

// At most 20 candidates whose brand is wanted (equal, equal once folded, or a numbered feed of
// it), in candidate order, one per id. The wanted keys are brand keys already.
template<typename T, typename IdFn, typename NameFn>
QList<T> matchChannelBrand(const QStringList &wantedBrandKeys, const QList<T> &candidates, IdFn idOf, NameFn nameOf)
{
    const auto wanted = brandmatch::prepareWantedBrands(wantedBrandKeys);
    if (wanted.isEmpty())
        return {};
    QList<T> out;
    QSet<qint64> seen;
    for (const T &candidate : candidates) {
        const QString key = channelBrandMatchKey(nameOf(candidate));
        if (key.isEmpty() || !brandmatch::matchesWantedBrand(wanted, key))
            continue;
        const qint64 id = idOf(candidate);
        if (seen.contains(id))
            continue;
        seen.insert(id);
        out.append(candidate);
        // later matches would be cut anyway
        if (out.size() == brandmatch::kBrandMatchLimit)
            break;
    }
    if (out.size() > brandmatch::kBrandMatchLimit)
        out.resize(brandmatch::kBrandMatchLimit);
    return out;
}

// Brand keys of one candidate list, computed once; searches over the same catalogue reuse it.
class ChannelBrandKeyIndex {
public:
    struct Entry {
        qint64 id{0};
        QString brandKey;
        bool distinctive{false};
    };

    template<typename T, typename IdFn, typename NameFn>
    static ChannelBrandKeyIndex build(const QList<T> &candidates, IdFn idOf, NameFn nameOf)
    {
        ChannelBrandKeyIndex index;
        index.m_entries.reserve(size_t(candidates.size()));
        for (const T &candidate : candidates) {
            Entry e{qint64(idOf(candidate)), channelBrandKey(nameOf(candidate)), false};
            e.distinctive = brandmatch::isDistinctivePhrase(e.brandKey);
            index.m_entries.push_back(std::move(e));
        }
        return index;
    }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    const Entry &at(qsizetype i) const { return m_entries[size_t(i)]; }

    // Positions of the matching candidates, in candidate order, one per id, at most limit.
    QList<qsizetype> matchThematic(const QStringList &phrases, qsizetype limit) const;

private:
    std::vector<Entry> m_entries;
};

// One index per catalogue version: a new version (or a list of another size) rebuilds it.
class ChannelBrandKeyCache {
public:
    template<typename T, typename IdFn, typename NameFn>
    std::shared_ptr<const ChannelBrandKeyIndex> indexFor(const QString &catalogVersion, const QList<T> &candidates,
                                                         IdFn idOf, NameFn nameOf)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_index || m_version != catalogVersion || m_index->size() != candidates.size()) {
            m_index = std::make_shared<const ChannelBrandKeyIndex>(
                ChannelBrandKeyIndex::build(candidates, idOf, nameOf));
            m_version = catalogVersion;
            ++m_builds;
        }
        return m_index;
    }
    int builds() const
    {
        QMutexLocker lock(&m_mutex);
        return m_builds;
    }

private:
    mutable QMutex m_mutex;
    QString m_version;
    std::shared_ptr<const ChannelBrandKeyIndex> m_index;
    int m_builds{0};
};


// Channels whose brand key a wanted phrase names (phrases are comparison keys), in candidate
// order, one per id, at most limit.
template<typename T, typename IdFn, typename NameFn>
QList<T> matchThematicChannels(const QStringList &phrases, const QList<T> &candidates, IdFn idOf, qsizetype limit,
                               NameFn nameOf)
{
    if (brandmatch::prepareWantedPhrases(phrases).isEmpty() || limit <= 0)
        return {};
    return fw::elementsAt(candidates,
                                  ChannelBrandKeyIndex::build(candidates, idOf, nameOf).matchThematic(phrases, limit));
}

// The same with keys computed once per catalogue version, for the search's per-keystroke calls.
template<typename T, typename IdFn, typename NameFn>
QList<T> matchThematicChannels(const QStringList &phrases, const QList<T> &candidates, IdFn idOf, qsizetype limit,
                               NameFn nameOf, ChannelBrandKeyCache &cache, const QString &catalogVersion)
{
    if (brandmatch::prepareWantedPhrases(phrases).isEmpty() || limit <= 0)
        return {};
    const auto index = cache.indexFor(catalogVersion, candidates, idOf, nameOf);
    return fw::elementsAt(candidates, index->matchThematic(phrases, limit));
}

}  // namespace tavoro
