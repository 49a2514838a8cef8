/*
 * Holds a whole catalogue of one kind in compact parallel arrays and answers lookups by id, title
 * and genre family. Construction streams the titles through add(), which gives each a position
 * valid in all the arrays, and finish() then sorts positions by id and groups them by family.
 * Costlier work waits until it is asked for: language boosts and score-ordered families are filled
 * in under a lock, the two title lookups once each. Lookups return positions, not ids, because an
 * id may occur more than once.
 */
#include "home_genre_catalog_index.h"

#include "core/models/preferred_language_ranking.h"
#include "core/models/same_film_rule.h"
#include "core/models/title_normalization.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace tavoro {

namespace {

// positions compared by the id of their title, to look ids up among positions sorted by them
struct IdOrder {
    // Borrowed: the vector must outlive the comparison. Both operator forms are needed because
    // std::equal_range compares position with id and id with position.
    const std::vector<qint64> *ids;
    bool operator()(qint32 at, qint64 id) const { return (*ids)[size_t(at)] < id; }
    bool operator()(qint64 id, qint32 at) const { return id < (*ids)[size_t(at)]; }
};

} // namespace

// Anything compared with byHistoryTitleKey() must go through this same normalisation, or equal
// titles would not meet.
QString homeGenreHistoryTitleKey(const QString &name)
{
    return normalizeForComparison(normalizeVodTitle(name).title);
}

void HomeGenrePackedTexts::reserve(qsizetype texts, qsizetype bytes)
{
    // One entry more than there are texts, for the end of the last one.
    m_starts.reserve(size_t(texts) + 1);
    m_bytes.reserve(size_t(bytes));
}

// Stores a text at one byte a unit if all its units fit Latin-1, else at two. Appending "Up" and
// then "Cœur" takes 2 and 8 bytes and leaves the starts 0, 2 with the wide flag, and 10.
void HomeGenrePackedTexts::append(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    const bool wide = std::any_of(units, units + size, [](char16_t c) { return c > 0xff; });
    const size_t from = m_bytes.size();
    const size_t bytes = wide ? size_t(size) * sizeof(char16_t) : size_t(size);
    // Offsets share their 32 bits with the flag, so they must stay below it. The test comes before
    // any change, so the texts already stored survive the exception.
    if (from + bytes >= kWide)
        throw std::length_error("home genre index texts past 2 GB");
    if (m_starts.empty())
        m_starts.push_back(0);
    // The last entry was the end of the previous text, which is where this one starts; it now gets
    // this text's flag, and a new end is pushed after the bytes.
    m_starts.back() = quint32(from) | (wide ? kWide : 0);
    if (wide) {
        m_bytes.resize(from + bytes);
        std::memcpy(m_bytes.data() + from, units, bytes);
    } else {
        for (qsizetype i = 0; i < size; ++i)
            m_bytes.push_back(char(units[i]));
    }
    m_starts.push_back(quint32(m_bytes.size()));
}

QString HomeGenrePackedTexts::at(qsizetype i) const
{
    const quint32 start = m_starts[size_t(i)];
    const quint32 from = start & ~kWide;
    // The next entry may carry the flag of its own text, so it has to be masked off before it
    // serves as an end.
    const quint32 to = m_starts[size_t(i) + 1] & ~kWide;
    if (to == from)
        return {};
    if (!(start & kWide))
        return QString::fromLatin1(m_bytes.data() + from, qsizetype(to - from));
    QString out(qsizetype(to - from) / qsizetype(sizeof(char16_t)), Qt::Uninitialized);
    // Copied as bytes because a wide text may start at an odd offset after Latin-1 ones, where
    // reading char16_t directly would be misaligned.
    std::memcpy(out.data(), m_bytes.data() + from, to - from);
    return out;
}

void HomeGenrePackedTexts::squeeze()
{
    // Up to an eighth of spare room is accepted, as shrinking usually copies the whole buffer and
    // briefly needs both.
    if (m_bytes.capacity() > m_bytes.size() + m_bytes.size() / 8)
        m_bytes.shrink_to_fit();
    m_starts.shrink_to_fit();
}

void HomeGenrePackedTexts::clear()
{
    // Swapping with an empty vector gives the memory back, which std::vector::clear() would not.
    // No text can be read after this.
    std::vector<char>().swap(m_bytes);
    std::vector<quint32>().swap(m_starts);
}

// Wraps the list as a title source and delegates; the lambda may hold items by reference because
// the source is used only during construction.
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
        new HomeGenreCatalogIndex(FromTitles{}, titles, categoryNames, kind, std::move(language), expectedSize));
}

HomeGenreCatalogIndex::HomeGenreCatalogIndex(FromTitles, const TitleSource &titles,
                                             const QHash<QString, QString> &categoryNames, DiscoveryContentKind kind,
                                             QString language, qsizetype expectedSize)
    : m_kind(kind), m_language(std::move(language))
{
    // sized for a few more than expected: grown by doubling, the tables would keep up to twice
    // the room they use
    const qsizetype room = expectedSize + expectedSize / 20;
    m_ids.reserve(size_t(room));
    m_familySetOf.reserve(size_t(room));
    // most names are a few dozen Latin-1 letters
    m_names.reserve(room, room * 32);
    m_matchTitles.reserve(room, 0);
    m_matchYears.reserve(size_t(room));
    m_parts.reserve(size_t(room));
    HomeGenreFamilies families(categoryNames);
    // Needed only while building: it maps each distinct list of families to its number in
    // m_familySets.
    QHash<QStringList, quint32> familySets;
    titles([&](const HomeGenrePayloadItem &item) { add(item, families, familySets); });
    // Positions are kept as qint32 from finish() on, so the count is checked before any of them is
    // narrowed.
    if (m_ids.size() > size_t(std::numeric_limits<qint32>::max()))
        throw std::length_error("home genre index past 2^31 titles");
    finish();
}

// Appends exactly one entry to each parallel array, also when a value is missing; skipping one
// would shift all later titles.
void HomeGenreCatalogIndex::add(const HomeGenrePayloadItem &item, HomeGenreFamilies &families,
                                QHash<QStringList, quint32> &familySets)
{
    m_ids.push_back(item.id);
    m_names.append(item.name);
    // Titles share few distinct family lists, so each title stores a number instead of its own
    // list. The same families in another order count as another list.
    const QStringList of = families.of(item);
    auto set = familySets.constFind(of);
    if (set == familySets.cend()) {
        set = familySets.insert(of, quint32(m_familySets.size()));
        m_familySets.push_back(of);
    }
    m_familySetOf.push_back(*set);

    // A year is kept only beside a match title, since it serves to check a match found by that
    // title.
    const bool matched = item.matchTitle && !item.matchTitle->isEmpty();
    m_matchTitles.append(matched ? *item.matchTitle : QString());
    m_matchYears.push_back(matched ? year4Value(item.matchYear) : std::nullopt);
    m_parts.push_back(homeGenreScorePartsBesideLanguage(item, m_kind == DiscoveryContentKind::series));
}

void HomeGenreCatalogIndex::finish()
{
    m_ids.shrink_to_fit();
    m_familySetOf.shrink_to_fit();
    m_familySets.shrink_to_fit();
    m_names.squeeze();
    m_matchTitles.squeeze();
    m_matchYears.shrink_to_fit();
    m_parts.shrink_to_fit();
    // The language boost needs the name analysed, so it is left open here and filled in by
    // scoreLocked() at the first score.
    m_languageFitted.assign(m_parts.size(), false);
    m_byId.resize(m_ids.size());
    std::iota(m_byId.begin(), m_byId.end(), 0);
    // Stability matters: titles with one id stay in catalogue order, on which firstWithId(),
    // byId() and the chains in indexFamilies() rely.
    std::stable_sort(m_byId.begin(), m_byId.end(), [this](qint32 a, qint32 b) { return m_ids[size_t(a)] < m_ids[size_t(b)]; });
    indexFamilies();
}

// A family lists an id once: at its first title with that family.
void HomeGenreCatalogIndex::indexFamilies()
{
    const qint32 count = qint32(m_ids.size());
    // the title listed just before with the same id, if any
    std::vector<qint32> previous(size_t(count), -1);
    for (size_t k = 1; k < m_byId.size(); ++k)
        if (m_ids[size_t(m_byId[k])] == m_ids[size_t(m_byId[k - 1])])
            previous[size_t(m_byId[k])] = m_byId[k - 1];
    // Walks back over the earlier titles with the same id; if one of them already has the family,
    // this title is not listed again.
    const auto listed = [&](qint32 i, const QString &family) {
        for (qint32 at = previous[size_t(i)]; at >= 0; at = previous[size_t(at)])
            if (familiesAt(at).contains(family))
                return false;
        return true;
    };
    QHash<QString, qint32> sizes;
    for (qint32 i = 0; i < count; ++i)
        for (const QString &family : familiesAt(i))
            if (listed(i, family))
                ++sizes[family];
    qint32 start = 0;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        // The second number starts at 0 and is the fill counter of the next pass, ending as the
        // family's size. Sizes 3 and 2 give starts 0 and 3.
        m_families.insert(it.key(), {start, 0});
        start += it.value();
    }
    m_familyMembers.resize(size_t(start));
    for (qint32 i = 0; i < count; ++i) {
        for (const QString &family : familiesAt(i)) {
            if (!listed(i, family))
                continue;
            std::pair<qint32, qint32> &span = m_families[family];
            m_familyMembers[size_t(span.first + span.second)] = i;
            ++span.second;
        }
    }
}

// A half-open range of positions in catalogue order; both ends are equal when the id is unknown.
std::pair<const qint32 *, const qint32 *> HomeGenreCatalogIndex::withId(qint64 id) const
{
    const auto [from, to] = std::equal_range(m_byId.cbegin(), m_byId.cend(), id, IdOrder{&m_ids});
    return {m_byId.data() + (from - m_byId.cbegin()), m_byId.data() + (to - m_byId.cbegin())};
}

// The caller must hold m_scoresLock, because this const method writes the boost and its flag on
// first use.
double HomeGenreCatalogIndex::scoreLocked(qsizetype i, bool watched) const
{
    HomeGenreScoreParts &parts = m_parts[size_t(i)];
    if (!m_languageFitted[size_t(i)]) {
        parts.languageBoost = vodCatalogLanguageBoost(m_language, nameAt(i));
        m_languageFitted[size_t(i)] = true;
    }
    return homeGenreRailScore(parts, watched);
}

double HomeGenreCatalogIndex::scoreAt(qsizetype i, bool watched) const
{
    const std::lock_guard lock(m_scoresLock);
    return scoreLocked(i, watched);
}

// The last title with the id wins, whereas firstWithId() takes the first.
std::optional<qsizetype> HomeGenreCatalogIndex::byId(qint64 id) const
{
    const auto [from, to] = withId(id);
    return from == to ? std::nullopt : std::optional<qsizetype>(*(to - 1));
}

std::optional<qsizetype> HomeGenreCatalogIndex::firstWithId(qint64 id) const
{
    const auto [from, to] = withId(id);
    return from == to ? std::nullopt : std::optional<qsizetype>(*from);
}

std::optional<qsizetype> HomeGenreCatalogIndex::byHistoryTitleKey(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    // Built at the first lookup, once even with several threads. The first title with a key keeps
    // it, and names that normalise to nothing are left out.
    std::call_once(m_titleKeysOnce, [this] {
        for (qsizetype i = 0; i < size(); ++i) {
            const QString title = homeGenreHistoryTitleKey(nameAt(i));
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
        // Titles with the same match title form a linked list through this array, -1 ending it.
        // The hash holds the first and last position, so appending needs no walk: positions 2, 5
        // and 9 give the pair 2, 9 and links 2 to 5 to 9.
        m_nextSameMatchTitle.assign(size_t(m_matchTitles.size()), -1);
        for (qsizetype i = 0; i < m_matchTitles.size(); ++i) {
            const QString title = m_matchTitles.at(i);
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
        m_matchTitles.clear();
    });
}

QList<qsizetype> HomeGenreCatalogIndex::byMatchTitle(const QString &key) const
{
    // Has to come first: it builds the chains and drops the packed match titles, so the chains are
    // the only way to look them up afterwards.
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

// Tries the titles with this id in catalogue order, so it finds the same position that the
// family's list holds.
std::optional<qsizetype> HomeGenreCatalogIndex::familyMember(const QString &family, qint64 id) const
{
    const auto [from, to] = withId(id);
    for (const qint32 *at = from; at != to; ++at)
        if (familiesAt(*at).contains(family))
            return *at;
    return std::nullopt;
}

qsizetype HomeGenreCatalogIndex::familySize(const QString &family) const
{
    const auto it = m_families.constFind(family);
    return it == m_families.cend() ? 0 : it->second;
}

// Sorted once for each family and then shared; a caller's list stays valid as long as it keeps the
// pointer. An unknown family gives an empty list, which is remembered too.
std::shared_ptr<const QList<qsizetype>> HomeGenreCatalogIndex::familyByScore(const QString &family) const
{
    const std::lock_guard lock(m_scoresLock);
    if (const auto known = m_familiesByScore.constFind(family); known != m_familiesByScore.cend())
        return *known;
    QList<qsizetype> members;
    if (const auto span = m_families.constFind(family); span != m_families.cend())
        members = QList<qsizetype>(m_familyMembers.cbegin() + span->first,
                                   m_familyMembers.cbegin() + span->first + span->second);
    // Indexed by catalogue position, hence sized for all titles. Scoring before the sort keeps
    // score computation out of the comparisons.
    std::vector<double> scores(m_ids.size());
    // scoreLocked() rather than scoreAt(), which would take the lock already held here. Titles are
    // scored as unwatched, so the order does not depend on viewing history.
    for (const qsizetype at : members)
        scores[size_t(at)] = scoreLocked(at, false);
    std::sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) {
        if (scores[size_t(a)] != scores[size_t(b)])
            return scores[size_t(a)] > scores[size_t(b)];
        // Ids are unique within a family, so this tie-break leaves exactly one possible order.
        return m_ids[size_t(a)] < m_ids[size_t(b)];
    });
    auto sorted = std::make_shared<const QList<qsizetype>>(std::move(members));
    m_familiesByScore.insert(family, sorted);
    return sorted;
}

} // namespace tavoro

