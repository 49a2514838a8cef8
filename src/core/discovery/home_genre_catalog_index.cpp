#include "home_genre_catalog_index.h"

#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"

#include <QSet>

#include <algorithm>

namespace tavoro {

QString homeGenreHistoryTitleKey(const QString &name)
{
    return normalizeForComparison(normalizeVodTitle(name).title);
}

HomeGenreCatalogIndex::HomeGenreCatalogIndex(const QList<HomeGenrePayloadItem> &items,
                                             const QHash<QString, QString> &categoryNames, DiscoveryContentKind kind,
                                             QString language)
    : m_kind(kind), m_language(std::move(language))
{
    const bool series = kind == DiscoveryContentKind::series;
    HomeGenreFamilies families(categoryNames);
    QHash<QString, QSet<qint64>> familyIds;
    m_titles.reserve(items.size());
    m_lastById.reserve(items.size());
    m_firstById.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const HomeGenrePayloadItem &item = items.at(i);
        HomeGenreIndexedTitle title;
        title.id = item.id;
        title.name = item.name;
        title.matchYear = year4Value(item.matchYear);
        title.families = families.of(item);
        title.parts = homeGenreScoreParts(item, series, m_language);
        title.unwatchedScore = homeGenreRailScore(title.parts, false);
        m_titles.append(std::move(title));

        m_lastById.insert(item.id, i);
        const auto first = m_firstById.constFind(item.id);
        if (first == m_firstById.cend()) {
            m_firstById.insert(item.id, i);
        } else {
            QList<qsizetype> &positions = m_repeatedIds[item.id];
            if (positions.isEmpty())
                positions.append(*first);
            positions.append(i);
        }
        if (item.matchTitle && !item.matchTitle->isEmpty())
            m_byMatchTitle[*item.matchTitle].append(i);
        for (const QString &family : m_titles.last().families) {
            QSet<qint64> &ids = familyIds[family];
            if (ids.contains(item.id))
                continue;
            ids.insert(item.id);
            m_families[family].append(i);
        }
    }
    for (QList<qsizetype> &members : m_families)
        std::sort(members.begin(), members.end(), [this](qsizetype a, qsizetype b) {
            const HomeGenreIndexedTitle &ta = m_titles.at(a);
            const HomeGenreIndexedTitle &tb = m_titles.at(b);
            if (ta.unwatchedScore != tb.unwatchedScore)
                return ta.unwatchedScore > tb.unwatchedScore;
            return ta.id < tb.id;
        });
}

double HomeGenreCatalogIndex::scoreAt(qsizetype i, bool watched) const
{
    const HomeGenreIndexedTitle &title = m_titles.at(i);
    return watched ? homeGenreRailScore(title.parts, true) : title.unwatchedScore;
}

std::optional<qsizetype> HomeGenreCatalogIndex::byId(qint64 id) const
{
    const auto it = m_lastById.constFind(id);
    return it == m_lastById.cend() ? std::nullopt : std::optional<qsizetype>(*it);
}

std::optional<qsizetype> HomeGenreCatalogIndex::firstWithId(qint64 id) const
{
    const auto it = m_firstById.constFind(id);
    return it == m_firstById.cend() ? std::nullopt : std::optional<qsizetype>(*it);
}

std::optional<qsizetype> HomeGenreCatalogIndex::byHistoryTitleKey(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    std::call_once(m_titleKeysOnce, [this] {
        for (qsizetype i = 0; i < m_titles.size(); ++i) {
            const QString title = homeGenreHistoryTitleKey(m_titles.at(i).name);
            if (!title.isEmpty() && !m_byTitleKey.contains(title))
                m_byTitleKey.insert(title, i);
        }
    });
    const auto it = m_byTitleKey.constFind(key);
    return it == m_byTitleKey.cend() ? std::nullopt : std::optional<qsizetype>(*it);
}

const QList<qsizetype> &HomeGenreCatalogIndex::byMatchTitle(const QString &key) const
{
    static const QList<qsizetype> none;
    const auto it = m_byMatchTitle.constFind(key);
    return it == m_byMatchTitle.cend() ? none : *it;
}

std::optional<qsizetype> HomeGenreCatalogIndex::familyMember(const QString &family, qint64 id) const
{
    const auto repeated = m_repeatedIds.constFind(id);
    if (repeated == m_repeatedIds.cend()) {
        const std::optional<qsizetype> at = firstWithId(id);
        if (at && m_titles.at(*at).families.contains(family))
            return at;
        return std::nullopt;
    }
    for (const qsizetype at : *repeated)
        if (m_titles.at(at).families.contains(family))
            return at;
    return std::nullopt;
}

const QList<qsizetype> &HomeGenreCatalogIndex::familyByScore(const QString &family) const
{
    static const QList<qsizetype> none;
    const auto it = m_families.constFind(family);
    return it == m_families.cend() ? none : *it;
}

} // namespace tavoro
