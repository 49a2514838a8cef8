#include "home_genre_catalog_index.h"

#include "core/models/preferred_language_ranking.h"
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
    : HomeGenreCatalogIndex(
          FromTitles{},
          [&items](const std::function<void(const HomeGenrePayloadItem &)> &add) {
              for (const HomeGenrePayloadItem &item : items)
                  add(item);
          },
          categoryNames, kind, std::move(language), items.size())
{
}

std::shared_ptr<const HomeGenreCatalogIndex> HomeGenreCatalogIndex::fromTitles(const TitleSource &titles,
                                                                               const QHash<QString, QString> &categoryNames,
                                                                               DiscoveryContentKind kind, QString language,
                                                                               qsizetype expectedSize)
{
    return std::shared_ptr<const HomeGenreCatalogIndex>(
        new HomeGenreCatalogIndex(FromTitles{.poolTexts = true}, titles, categoryNames, kind, std::move(language), expectedSize));
}

HomeGenreCatalogIndex::HomeGenreCatalogIndex(FromTitles from, const TitleSource &titles,
                                             const QHash<QString, QString> &categoryNames, DiscoveryContentKind kind,
                                             QString language, qsizetype expectedSize)
    : m_kind(kind), m_language(std::move(language))
{
    // sized for a few more than expected: grown by doubling, the tables would keep up to twice
    // the room they use
    const qsizetype room = expectedSize + expectedSize / 20;
    m_titles.reserve(room);
    m_firstById.reserve(room);
    m_matchTitles.reserve(size_t(room));
    m_matchYears.reserve(size_t(room));
    m_parts.reserve(size_t(room));
    HomeGenreFamilies families(categoryNames);
    TextPool texts;
    titles([&](const HomeGenrePayloadItem &item) { add(item, families, from.poolTexts ? &texts : nullptr); });
    finish();
}

void HomeGenreCatalogIndex::add(const HomeGenrePayloadItem &item, HomeGenreFamilies &families, TextPool *texts)
{
    const qsizetype i = m_titles.size();
    HomeGenreIndexedTitle title;
    title.id = item.id;
    title.name = texts ? texts->copy(item.name) : item.name;
    title.families = families.of(item);
    m_titles.append(std::move(title));

    const QList<qsizetype> *earlier = nullptr;
    const auto first = m_firstById.constFind(item.id);
    if (first == m_firstById.cend()) {
        m_firstById.insert(item.id, i);
    } else {
        QList<qsizetype> &positions = m_repeatedIds[item.id];
        if (positions.isEmpty())
            positions.append(*first);
        earlier = &positions;
    }
    // a family lists an id once: at its first title with that family
    // read through a const list: the families are shared with every title of the same genre, and
    // a non-const walk would give each title a copy
    for (const QString &family : std::as_const(m_titles.last().families)) {
        const bool listed = earlier && std::any_of(earlier->cbegin(), earlier->cend(), [&](qsizetype at) {
                                return m_titles.at(at).families.contains(family);
                            });
        if (!listed)
            m_families[family].append(i);
    }
    if (earlier)
        m_repeatedIds[item.id].append(i);

    const bool matched = item.matchTitle && !item.matchTitle->isEmpty();
    m_matchTitles.push_back(!matched ? QString() : texts ? texts->copy(*item.matchTitle) : *item.matchTitle);
    m_matchYears.push_back(matched ? year4Value(item.matchYear) : std::nullopt);
    m_parts.push_back(homeGenreScorePartsBesideLanguage(item, m_kind == DiscoveryContentKind::series));
}

void HomeGenreCatalogIndex::finish()
{
    if (m_titles.capacity() > m_titles.size() + m_titles.size() / 8)
        m_titles.squeeze();
    // the families' lists grew by doubling as titles came
    for (QList<qsizetype> &members : m_families)
        members.squeeze();
    m_matchTitles.shrink_to_fit();
    m_matchYears.shrink_to_fit();
    m_parts.shrink_to_fit();
    m_languageFitted.assign(m_parts.size(), false);
}

double HomeGenreCatalogIndex::scoreLocked(qsizetype i, bool watched) const
{
    HomeGenreScoreParts &parts = m_parts[size_t(i)];
    if (!m_languageFitted[size_t(i)]) {
        parts.languageBoost = vodCatalogLanguageBoost(m_language, m_titles.at(i).name);
        m_languageFitted[size_t(i)] = true;
    }
    return homeGenreRailScore(parts, watched);
}

double HomeGenreCatalogIndex::scoreAt(qsizetype i, bool watched) const
{
    const std::lock_guard lock(m_scoresLock);
    return scoreLocked(i, watched);
}

std::optional<qsizetype> HomeGenreCatalogIndex::byId(qint64 id) const
{
    const auto repeated = m_repeatedIds.constFind(id);
    if (repeated != m_repeatedIds.cend())
        return repeated->last();
    return firstWithId(id);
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

// Only popularity lists look titles up by match title.
void HomeGenreCatalogIndex::indexMatchTitles() const
{
    std::call_once(m_matchTitlesOnce, [this] {
        m_nextSameMatchTitle.assign(m_matchTitles.size(), -1);
        for (qsizetype i = 0; i < qsizetype(m_matchTitles.size()); ++i) {
            const QString &title = m_matchTitles[size_t(i)];
            if (title.isEmpty())
                continue;
            auto chain = m_matchTitleChains.find(title);
            if (chain == m_matchTitleChains.end()) {
                m_matchTitleChains.insert(title, {i, i});
            } else {
                m_nextSameMatchTitle[size_t(chain->second)] = i;
                chain->second = i;
            }
        }
        // the chains' keys hold the texts now
        std::vector<QString>().swap(m_matchTitles);
    });
}

QList<qsizetype> HomeGenreCatalogIndex::byMatchTitle(const QString &key) const
{
    indexMatchTitles();
    QList<qsizetype> out;
    const auto chain = std::as_const(m_matchTitleChains).constFind(key);
    if (chain == m_matchTitleChains.cend())
        return out;
    for (qsizetype at = chain->first; at >= 0; at = m_nextSameMatchTitle[size_t(at)])
        out.append(at);
    return out;
}

std::optional<int> HomeGenreCatalogIndex::matchYearOf(qsizetype i) const
{
    return m_matchYears[size_t(i)];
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

qsizetype HomeGenreCatalogIndex::familySize(const QString &family) const
{
    const auto it = m_families.constFind(family);
    return it == m_families.cend() ? 0 : it->size();
}

std::shared_ptr<const QList<qsizetype>> HomeGenreCatalogIndex::familyByScore(const QString &family) const
{
    const std::lock_guard lock(m_scoresLock);
    if (const auto known = m_familiesByScore.constFind(family); known != m_familiesByScore.cend())
        return *known;
    QList<qsizetype> members = m_families.value(family);
    std::vector<double> scores(size_t(m_titles.size()));
    for (const qsizetype at : members)
        scores[size_t(at)] = scoreLocked(at, false);
    std::sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) {
        if (scores[size_t(a)] != scores[size_t(b)])
            return scores[size_t(a)] > scores[size_t(b)];
        return m_titles.at(a).id < m_titles.at(b).id;
    });
    auto sorted = std::make_shared<const QList<qsizetype>>(std::move(members));
    m_familiesByScore.insert(family, sorted);
    return sorted;
}

} // namespace tavoro

