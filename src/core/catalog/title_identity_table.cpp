/*
 * Turns film or show titles into rows of interned ids and decides from those ids whether two rows
 * name the same title. A title is first normalised without touching the table, then interned and
 * added as an entry whose lists are ranges in one shared vector. What is derived from a key is
 * worked out once per distinct key and shared by the entries that use it, partly when the entry is
 * added and partly at the first comparison that needs it. Comparisons therefore write to the pool,
 * the lists and a common buffer, and must not run at the same time on one table.
 */
#include "title_identity_table.h"

#include "series_grouping.h"
#include "core/models/sorted_ranges.h"
#include "core/models/text_utils.h"

#include <algorithm>
#include <span>

namespace tavoro {

namespace {

using IdentityTokens = QVarLengthArray<QStringView, 16>;

void identityTokensOf(QStringView key, IdentityTokens &out)
{
    out.clear();
    for (const QStringView t : key.tokenize(u' ', Qt::SkipEmptyParts))
        out.append(t);
}

bool identityIsContentWord(QStringView token)
{
    return movieid::isSignificant(token) && !movieid::isTitleStopWord(token);
}

qsizetype identityContentWordCount(const IdentityTokens &tokens, qsizetype from, qsizetype to)
{
    qsizetype count = 0;
    for (qsizetype i = from; i < to; ++i)
        count += identityIsContentWord(tokens[i]) ? 1 : 0;
    return count;
}

// Looks one token ahead, and a second one only when the first is an ordinal suffix word. Any other
// word in between ends the search, so a marker further on is not tied to this number.
QStringView identityNextMarker(const IdentityTokens &tokens, qsizetype i)
{
    for (qsizetype j = i + 1; j <= i + 2 && j < tokens.size(); ++j) {
        const QStringView marker = movieid::ordinalMarkerView(tokens[j]);
        if (!marker.isEmpty())
            return marker;
        if (!movieid::isOrdinalSuffixWord(tokens[j]))
            return {};
    }
    return {};
}

// True for a number inside a title that no neighbouring marker claims, with one content word
// before it and two after. Of five tokens only positions 1 and 2 can qualify; a number at the
// start or among the last two tokens is kept.
bool identityIsLooseSagaNumber(const IdentityTokens &tokens, qsizetype i)
{
    if (i < 1 || i >= tokens.size() - 2)
        return false;
    if (!movieid::ordinalMarkerView(tokens[i - 1]).isEmpty() || !identityNextMarker(tokens, i).isEmpty())
        return false;
    return identityContentWordCount(tokens, 0, i) >= 1 && identityContentWordCount(tokens, i + 1, tokens.size()) >= 2;
}

// Such a token is also indexed without its first letter, so "lamour" and "amour" get a token in
// common. Tokens with anything but ASCII lowercase letters and digits are left alone.
bool identityHasFirstLetterVariant(QStringView token)
{
    if (token.size() < 5 || !(token.startsWith(u'd') || token.startsWith(u'l')))
        return false;
    for (const QChar c : token) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

bool identityIsDigits(QStringView token)
{
    for (const QChar c : token) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !token.isEmpty();
}

bool identityNeedsFold(QStringView token)
{
    for (const QChar c : token) {
        if (c.unicode() >= 0x80)
            return true;
    }
    return false;
}

// _year4 as a number, 0 for none.
int identityYearNumber(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    // Takes the first run of four characters that starts with 19 or 20 and goes on with two
    // digits: "2019-05-01" gives 2019. Text without such a run gives 0, the same as no text.
    const QStringView t = textutil::trimmed(*text);
    for (qsizetype i = 0; i + 4 <= t.size(); ++i) {
        const QChar a = t[i], b = t[i + 1], c = t[i + 2], d = t[i + 3];
        const bool century = (a == u'1' && b == u'9') || (a == u'2' && b == u'0');
        if (century && c >= u'0' && c <= u'9' && d >= u'0' && d <= u'9')
            return (a.unicode() - u'0') * 1000 + (b.unicode() - u'0') * 100 + (c.unicode() - u'0') * 10
                   + (d.unicode() - u'0');
    }
    return 0;
}

std::optional<QString> identityYearText(int year)
{
    if (!year)
        return std::nullopt;
    return QString::number(year);
}

}  // namespace

void TitleIdentityTable::reserve(qsizetype entries)
{
    m_entries.reserve(size_t(entries));
    // Eight ids per entry is only a starting capacity. The vector may still grow and move, which
    // is why lists are kept as begin and count and not as pointers.
    m_lists.reserve(size_t(entries) * 8);
    // catalogues repeat titles: fewer distinct texts than entries, and about half as many keys
    m_pool.reserve(entries);
    m_facts.reserve(size_t(entries / 2));
}

TitleIdentityTable::TitleIdentityTable(Kind kind)
    : m_kind(kind)
{
    // These texts must keep the "marker:value" form that ordinalFacts builds, because a lone final
    // 1 or 0 is later recognised by comparing ids.
    m_tailOne = m_pool.intern(u"tail:1");
    m_tailZero = m_pool.intern(u"tail:0");
}

qsizetype TitleIdentityTable::addMovie(const Movie &movie, NormalizedTitle *providerTitle)
{
    return addEntry(movie.name, movie.tmdbId.value_or(0), movie.year, movie.releaseDate,
                    &movieid::isMovieAliasParenthetical, providerTitle);
}

qsizetype TitleIdentityTable::addSeries(const Series &series, NormalizedTitle *providerTitle)
{
    // Series have no release date to fall back on, so their year comes from the title or the year
    // field.
    return addEntry(series.name, series.tmdbId.value_or(0), series.year, std::nullopt,
                    &seriesgrouping::isSeriesAliasParenthetical, providerTitle);
}

TitleIdentityTable::Prepared TitleIdentityTable::prepareMovie(const Movie &movie, NormalizedTitle *providerTitle)
{
    return prepareEntry(movie.name, movie.tmdbId.value_or(0), movie.year, movie.releaseDate,
                        &movieid::isMovieAliasParenthetical, providerTitle);
}

TitleIdentityTable::Prepared TitleIdentityTable::prepareEntry(const QString &name, qint64 tmdbId,
                                                              const std::optional<QString> &year,
                                                              const std::optional<QString> &fallbackYear,
                                                              bool (*isAlias)(QStringView),
                                                              NormalizedTitle *providerTitle)
{
    Prepared p;
    // 0 stands for no id from here on; decidedByKeys relies on it to tell unknown ids from
    // differing ones.
    p.tmdbId = tmdbId >= 1 ? tmdbId : 0;
    // Without alias brackets the cleaned title is the name itself; sharing it saves a copy.
    const QStringList aliases =
        name.contains(u'(') ? movieid::parentheticalAliases(name, isAlias) : QStringList();
    const QString cleaned = aliases.isEmpty() ? name : movieid::titleWithoutAliasParentheticals(name, isAlias);
    NormalizedTitle normalized = normalizeVodTitle(cleaned);
    // A year found in the title goes before the provider's year, and that before the fallback. It
    // has to be read here, before the normalised title is moved out below.
    p.year = identityYearNumber(normalized.year ? normalized.year : year ? year : fallbackYear);
    p.key = normalizeForComparison(normalized.title);
    p.keyHash = TitleTokenPool::hashOf(p.key);
    if (aliases.isEmpty()) {
        if (providerTitle)
            *providerTitle = std::move(normalized);
        return p;
    }
    p.alternateKeys.reserve(aliases.size() + 1);
    // The main key comes from the name without its alias brackets; the full name and each alias
    // become alternate keys. The caller's providerTitle gets the full name's form, as it does for
    // a title without aliases.
    NormalizedTitle whole = normalizeVodTitle(name);
    p.alternateKeys.append(normalizeForComparison(whole.title));
    if (providerTitle)
        *providerTitle = std::move(whole);
    for (const QString &alias : aliases)
        p.alternateKeys.append(normalizeForComparison(normalizeVodTitle(alias).title));
    return p;
}

qsizetype TitleIdentityTable::addEntry(const QString &name, qint64 tmdbId, const std::optional<QString> &year,
                                       const std::optional<QString> &fallbackYear, bool (*isAlias)(QStringView),
                                       NormalizedTitle *providerTitle)
{
    return addPrepared(prepareEntry(name, tmdbId, year, fallbackYear, isAlias, providerTitle));
}

qsizetype TitleIdentityTable::addPrepared(const Prepared &prepared)
{
    Entry entry;
    entry.tmdbId = prepared.tmdbId;
    entry.year = prepared.year;
    // the key's hash only warmed the cache: the lookup does not rely on it
    entry.key = m_pool.intern(prepared.key);
    // Id 0 means an empty key. It has no facts, and addUnique drops it from the match keys.
    entry.relaxedKey = entry.key ? facts(entry.key).relaxed : TitleTokenPool::kEmpty;

    Scratch matchKeys;
    const auto addUnique = [&matchKeys](quint32 id) {
        if (id && !matchKeys.contains(id))
            matchKeys.append(id);
    };
    addUnique(entry.key);
    addUnique(entry.relaxedKey);
    for (const QString &text : prepared.alternateKeys) {
        const quint32 k = m_pool.intern(text);
        if (!k)
            continue;
        const quint32 relaxed = facts(k).relaxed;
        addUnique(k);
        addUnique(relaxed);
    }
    entry.matchKeys = store(matchKeys);

    // Collected outside m_lists first: facts may append lists of its own for a key seen for the
    // first time, and that would split a range written piece by piece.
    Scratch buckets;
    Scratch content;
    for (const quint32 k : std::as_const(matchKeys)) {
        const KeyFacts &f = facts(k);
        for (quint32 j = 0; j < f.buckets.count; ++j) {
            const quint32 b = m_lists[f.buckets.begin + j];
            if (!buckets.contains(b))
                buckets.append(b);
        }
        // Movies compare the content words with their ordinal values and first-letter variants,
        // series the words with diacritics folded.
        const Ids words = m_kind == Kind::movie ? f.sequence : f.seriesContent;
        for (quint32 j = 0; j < words.count; ++j)
            content.append(m_lists[words.begin + j]);
    }
    entry.bucketKeys = store(buckets);
    // Sorted by id and without duplicates, as sharedCount needs; the bucket keys above keep their
    // first-seen order instead.
    entry.contentTokens = storeSortedSet(content);
    m_entries.push_back(entry);
    return qsizetype(m_entries.size()) - 1;
}

void TitleIdentityTable::prefetchEntry(qsizetype i) const
{
    if (i >= 0 && size_t(i) < m_entries.size())
        __builtin_prefetch(&m_entries[size_t(i)]);
}

void TitleIdentityTable::prefetch(const Prepared &prepared, int step) const
{
    if (prepared.key.isEmpty())
        return;
    // Gives 0 as long as no key is known for the hash; the call then ends, as there is nothing
    // more to fetch.
    const quint32 key = m_pool.prefetch(prepared.keyHash, step);
    if (!key || key >= m_factsOf.size())
        return;
    // Step 1 asks for the slot in m_factsOf, so that a later step can read it without waiting and
    // ask for the facts it points to. A slot of -1 has none yet.
    if (step == 1) {
        __builtin_prefetch(&m_factsOf[key]);
    } else if (const qint32 at = m_factsOf[key]; at >= 0) {
        __builtin_prefetch(&m_facts[size_t(at)]);
    }
}

TitleIdentityTable::Ids TitleIdentityTable::store(const Scratch &ids)
{
    Ids out{quint32(m_lists.size()), quint32(ids.size())};
    m_lists.insert(m_lists.end(), ids.begin(), ids.end());
    return out;
}

// Sorts and shortens the caller's own list too; ordinalFacts goes on with that sorted list. Sets
// must be stored this way because sameIds compares place by place and sharedCount walks both in
// ascending order.
TitleIdentityTable::Ids TitleIdentityTable::storeSortedSet(Scratch &ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return store(ids);
}

// Joins the first `count` ids, which must not exceed the list's size. It overwrites m_buffer, so
// text built there has to be interned before this is called.
quint32 TitleIdentityTable::joined(const Scratch &ids, qsizetype count)
{
    m_buffer.resize(0);
    for (qsizetype j = 0; j < count; ++j) {
        if (j)
            m_buffer += u' ';
        m_buffer += m_pool.view(ids[j]);
    }
    return m_pool.intern(m_buffer);
}

TitleIdentityTable::KeyFacts &TitleIdentityTable::facts(quint32 key)
{
    // Indexed by key id, with -1 for keys without facts. Growing to at least double the size keeps
    // resizes rare: a table of 100 asked for key 100 grows to 200.
    if (m_factsOf.size() <= key)
        m_factsOf.resize(std::max<size_t>(key + 1, m_factsOf.size() * 2), -1);
    // The reference points into m_facts, which can move when facts are added for another key.
    // Callers use it at once, copy what they need or look it up again by index.
    if (m_factsOf[key] >= 0)
        return m_facts[size_t(m_factsOf[key])];

    const QStringView text = m_pool.view(key);
    IdentityTokens tokens;
    identityTokensOf(text, tokens);
    // the tokens' lookups below then overlap instead of waiting one after the other
    QVarLengthArray<quint32, 16> hashes;
    for (const QStringView t : std::as_const(tokens))
        hashes.append(TitleTokenPool::hashOf(t));
    for (int step = 0; step < 3; ++step) {
        for (const quint32 hash : std::as_const(hashes))
            m_pool.prefetch(hash, step);
    }
    KeyFacts f;
    // In a key of four tokens position 1 could still pass the saga test, so this length check is
    // what keeps the number in short titles.
    if (tokens.size() < 5) {
        f.relaxed = key;
    } else {
        m_buffer.resize(0);
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (!movieid::ordinalValueView(tokens[i]).isEmpty() && identityIsLooseSagaNumber(tokens, i))
                continue;
            if (!m_buffer.isEmpty())
                m_buffer += u' ';
            m_buffer += tokens[i];
        }
        f.relaxed = m_pool.intern(m_buffer);
    }

    Scratch sequence;
    Scratch folded;
    for (const QStringView t : std::as_const(tokens)) {
        if (!identityIsContentWord(t))
            continue;
        // Order matters, since bucket keys are made of the first ids. A content word "lamour"
        // without an ordinal value adds "lamour" and "amour", which take two of the three places
        // in a movie's bucket key.
        sequence.append(m_pool.internLasting(t));
        const QStringView value = movieid::ordinalValueView(t);
        if (!value.isEmpty())
            sequence.append(m_pool.internLasting(value));
        if (identityHasFirstLetterVariant(t) && t.size() - 1 >= 4)
            sequence.append(m_pool.internLasting(t.sliced(1)));
        if (m_kind == Kind::series)
            folded.append(identityNeedsFold(t) ? m_pool.intern(movieid::foldDiacritics(t)) : m_pool.internLasting(t));
    }
    f.sequence = store(sequence);
    Scratch buckets;
    // A title without any content word still needs a bucket, so its whole key serves as one.
    if (sequence.isEmpty()) {
        buckets.append(key);
    } else if (m_kind == Kind::movie) {
        buckets.append(joined(sequence, std::min<qsizetype>(3, sequence.size())));
    } else if (sequence.size() == 1) {
        buckets.append(sequence.front());
    } else {
        // Series get a bucket for three ids and one for two: "a b c" also lies in "a b" and so
        // meets "a b d" there. With just two ids both texts are the same and one bucket is stored.
        const quint32 three = joined(sequence, std::min<qsizetype>(3, sequence.size()));
        const quint32 two = joined(sequence, 2);
        buckets.append(three);
        if (two != three)
            buckets.append(two);
    }
    f.buckets = store(buckets);
    if (m_kind == Kind::series)
        f.seriesContent = store(folded);

    // The index is taken before the push, so it names the element about to be added. The facts
    // still missing are filled in later, each group behind its own flag.
    m_factsOf[key] = qint32(m_facts.size());
    m_facts.push_back(f);
    return m_facts.back();
}

const TitleIdentityTable::KeyFacts &TitleIdentityTable::ordinalFacts(quint32 key)
{
    facts(key);
    const qint32 at = m_factsOf[key];
    if (m_facts[size_t(at)].haveOrdinals)
        return m_facts[size_t(at)];
    IdentityTokens tokens;
    identityTokensOf(m_pool.view(key), tokens);
    Scratch ordinals;
    QString text;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QStringView value = movieid::ordinalValueView(tokens[i]);
        if (value.isEmpty())
            continue;
        // A marker in front of the number wins over one behind it.
        QStringView marker = i >= 1 ? movieid::ordinalMarkerView(tokens[i - 1]) : QStringView();
        if (marker.isEmpty())
            marker = identityNextMarker(tokens, i);
        // A bare number counts only at the end of a key of at most four tokens: "alpha beta 2"
        // gives "tail:2", while the same number ending a key of five tokens gives nothing.
        if (marker.isEmpty() && i == tokens.size() - 1 && tokens.size() <= 4)
            marker = u"tail";
        if (marker.isEmpty())
            continue;
        text.resize(0);
        text += marker;
        text += u':';
        text += value;
        ordinals.append(m_pool.intern(text));
    }
    KeyFacts &f = m_facts[size_t(at)];
    f.ordinals = storeSortedSet(ordinals);
    // Removing ids leaves the rest in ascending order, so a plain store is enough here. The film
    // comparison uses this second list, where a bare final 1 or 0 is no difference.
    ordinals.removeAll(m_tailOne);
    ordinals.removeAll(m_tailZero);
    f.ordinalsWithoutTailOne = store(ordinals);
    f.haveOrdinals = true;
    return f;
}

// Keeps the distinct words of a key that are long enough to count in the word share of sameFilm.
const TitleIdentityTable::KeyFacts &TitleIdentityTable::wordFacts(quint32 key)
{
    facts(key);
    const qint32 at = m_factsOf[key];
    if (m_facts[size_t(at)].haveWords)
        return m_facts[size_t(at)];
    Scratch words;
    for (const QStringView w : m_pool.view(key).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (w.size() >= samefilm::kMinWordLength)
            words.append(m_pool.internLasting(w));
    }
    const Ids stored = storeSortedSet(words);
    KeyFacts &f = m_facts[size_t(at)];
    f.words = stored;
    f.haveWords = true;
    return f;
}

// Records what the word sets can lose through their minimum length: the all-digit tokens, and a
// first token made of a single character that is no digit. Without such a first token the letter
// stays -1.
const TitleIdentityTable::KeyFacts &TitleIdentityTable::shortTokenFacts(quint32 key)
{
    facts(key);
    const qint32 at = m_factsOf[key];
    if (m_facts[size_t(at)].haveShortTokens)
        return m_facts[size_t(at)];
    Scratch digits;
    int leading = -1;
    bool first = true;
    for (const QStringView t : m_pool.view(key).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (first && t.size() == 1 && !(t[0] >= u'0' && t[0] <= u'9'))
            leading = t[0].unicode();
        first = false;
        if (identityIsDigits(t))
            digits.append(m_pool.internLasting(t));
    }
    const Ids stored = storeSortedSet(digits);
    KeyFacts &f = m_facts[size_t(at)];
    f.digitTokens = stored;
    f.leadingLetter = leading;
    f.haveShortTokens = true;
    return f;
}

const TitleIdentityTable::KeyFacts &TitleIdentityTable::soloFacts(quint32 key)
{
    facts(key);
    const qint32 at = m_factsOf[key];
    if (m_facts[size_t(at)].haveSolo)
        return m_facts[size_t(at)];
    IdentityTokens tokens;
    identityTokensOf(m_pool.view(key), tokens);
    if (!tokens.isEmpty() && movieid::ordinalValueView(tokens.back()) == u"1")
        tokens.removeLast();
    m_buffer.resize(0);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (i)
            m_buffer += u' ';
        m_buffer += tokens[i];
    }
    // If the 1 was the only token, the text is empty and the id is 0, which canIgnoreSoloTailOne
    // refuses.
    const quint32 stripped = m_pool.intern(m_buffer);
    KeyFacts &f = m_facts[size_t(at)];
    f.withoutTrailingOne = stripped;
    f.strippedHasTwoWords = identityContentWordCount(tokens, 0, tokens.size()) >= 2;
    f.haveSolo = true;
    return f;
}

bool TitleIdentityTable::sameIds(Ids a, Ids b) const
{
    return a.count == b.count
           && std::equal(m_lists.begin() + a.begin, m_lists.begin() + a.begin + a.count, m_lists.begin() + b.begin);
}

qsizetype TitleIdentityTable::sharedCount(Ids a, Ids b) const
{
    return sortedCommonCount(std::span<const quint32>(m_lists.data() + a.begin, a.count),
                             std::span<const quint32>(m_lists.data() + b.begin, b.count));
}

// Lets "alpha beta 1" match "alpha beta". Exactly one side may have the final 1 as its sole
// ordinal, and without it the keys must be equal. A year on either side is then enough unless the
// two differ; with no year at all, the shortened title needs two content words, so "alpha 1" and
// "alpha" stay apart.
bool TitleIdentityTable::canIgnoreSoloTailOne(const Entry &a, const Entry &b)
{
    const auto isSolo = [this](quint32 key) {
        const Ids o = ordinalFacts(key).ordinals;
        return o.count == 1 && m_lists[o.begin] == m_tailOne;
    };
    const bool soloA = isSolo(a.key);
    const bool soloB = isSolo(b.key);
    if (soloA == soloB)
        return false;
    const Entry &solo = soloA ? a : b;
    const Entry &other = soloA ? b : a;
    const KeyFacts &f = soloFacts(solo.key);
    if (!f.withoutTrailingOne || f.withoutTrailingOne != other.key)
        return false;
    if (a.year && b.year && a.year != b.year)
        return false;
    if (a.year || b.year)
        return true;
    return f.strippedHasTwoWords;
}

std::optional<bool> TitleIdentityTable::decidedByKeys(const Entry &a, const Entry &b)
{
    // Two known ids settle the matter either way, before years or titles are looked at.
    if (a.tmdbId && b.tmdbId)
        return a.tmdbId == b.tmdbId;
    if (a.year && b.year && a.year != b.year)
        return false;
    if (!a.key || !b.key)
        return false;
    if (a.key == b.key)
        return true;
    if (a.relaxedKey && a.relaxedKey == b.relaxedKey)
        return true;
    // One shared key is enough, aliases included. This comes before the ordinal check, so titles
    // with different numbers still match through a common alias.
    for (quint32 i = 0; i < a.matchKeys.count; ++i) {
        const quint32 k = m_lists[a.matchKeys.begin + i];
        for (quint32 j = 0; j < b.matchKeys.count; ++j) {
            if (m_lists[b.matchKeys.begin + j] == k)
                return true;
        }
    }
    const Ids oa = ordinalFacts(a.key).ordinals;
    const Ids ob = ordinalFacts(b.key).ordinals;
    if (!sameIds(oa, ob) && !canIgnoreSoloTailOne(a, b))
        return false;
    // No verdict from ids, years, keys or ordinals; the caller goes on to compare by similarity.
    return std::nullopt;
}

bool TitleIdentityTable::sameFilm(quint32 ka, quint32 kb, int yearA, int yearB)
{
    if (!ka || !kb)
        return false;
    // Equal keys allow years that are merely close, while differing keys below need the same year
    // or an unknown one.
    if (ka == kb)
        return !yearA || !yearB || samefilm::yearsClose(yearA, yearB);
    if (yearA && yearB && yearA != yearB)
        return false;
    const QStringView a = m_pool.view(ka);
    const QStringView b = m_pool.view(kb);
    const QStringView shorter = a.size() <= b.size() ? a : b;
    const QStringView longer = a.size() <= b.size() ? b : a;
    if (samefilm::containmentLengthsFit(shorter.size(), longer.size()) && longer.contains(shorter))
        return true;
    const Ids wa = wordFacts(ka).words;
    const Ids wb = wordFacts(kb).words;
    // Without words on both sides there is no share to measure, and the union below stays above
    // zero.
    if (!wa.count || !wb.count)
        return false;
    const qsizetype common = sharedCount(wa, wb);
    // Words found on both sides count once: 6 and 5 words with 5 in common make a union of 6, a
    // share of 5/6.
    const qsizetype unionSize = qsizetype(wa.count) + qsizetype(wb.count) - common;
    return samefilm::enoughSharedWords(common, unionSize);
}

bool TitleIdentityTable::moviesCompatible(const Entry &a, const Entry &b)
{
    if (const auto decided = decidedByKeys(a, b))
        return *decided;
    for (quint32 i = 0; i < a.matchKeys.count; ++i) {
        const quint32 ka = m_lists[a.matchKeys.begin + i];
        const Ids oa = ordinalFacts(ka).ordinalsWithoutTailOne;
        for (quint32 j = 0; j < b.matchKeys.count; ++j) {
            const quint32 kb = m_lists[b.matchKeys.begin + j];
            const Ids ob = ordinalFacts(kb).ordinalsWithoutTailOne;
            // Numbers are compared for each pair of keys, so a pair that disagrees is skipped
            // while another alias pair may still match.
            if ((oa.count || ob.count) && !sameIds(oa, ob))
                continue;
            if (sameFilm(ka, kb, a.year, b.year))
                return true;
        }
    }
    // Last resort over the content words of all match keys together, reached even if every pair
    // above was skipped. Small sets are refused, as a few common words would already make a large
    // share.
    const Ids ca = a.contentTokens;
    const Ids cb = b.contentTokens;
    if (ca.count < movieid::kMinContentTokens || cb.count < movieid::kMinContentTokens)
        return false;
    return movieid::movieContentShareFits(sharedCount(ca, cb), ca.count, cb.count);
}

bool TitleIdentityTable::seriesCompatible(const Entry &a, const Entry &b)
{
    if (const auto decided = decidedByKeys(a, b))
        return *decided;
    const KeyFacts &fa = shortTokenFacts(a.key);
    // Copied before the second lookup, which may add facts and move the ones fa refers to.
    const Ids digitsA = fa.digitTokens;
    const int letterA = fa.leadingLetter;
    const KeyFacts &fb = shortTokenFacts(b.key);
    // Checked on the main keys ahead of any similarity, so two long titles that differ only in a
    // number or a leading single letter do not match as near-equal text.
    if (!sameIds(digitsA, fb.digitTokens) || letterA != fb.leadingLetter)
        return false;
    for (quint32 i = 0; i < a.matchKeys.count; ++i) {
        const quint32 ka = m_lists[a.matchKeys.begin + i];
        for (quint32 j = 0; j < b.matchKeys.count; ++j) {
            if (sameFilm(ka, m_lists[b.matchKeys.begin + j], a.year, b.year))
                return true;
        }
    }
    const Ids ca = a.contentTokens;
    const Ids cb = b.contentTokens;
    if (ca.count < movieid::kMinContentTokens || cb.count < movieid::kMinContentTokens)
        return false;
    return movieid::seriesContentShareFits(sharedCount(ca, cb), ca.count, cb.count);
}

// Both positions must come from an earlier add, as they are not checked. Not const, because a
// comparison may fill in missing facts.
bool TitleIdentityTable::compatible(qsizetype a, qsizetype b)
{
    const Entry &ea = m_entries[size_t(a)];
    const Entry &eb = m_entries[size_t(b)];
    return m_kind == Kind::movie ? moviesCompatible(ea, eb) : seriesCompatible(ea, eb);
}

QStringList TitleIdentityTable::texts(Ids ids) const
{
    QStringList out;
    for (quint32 j = 0; j < ids.count; ++j)
        out.append(m_pool.view(m_lists[ids.begin + j]).toString());
    return out;
}

MovieIdentity TitleIdentityTable::unpack(qsizetype i)
{
    const Entry e = m_entries[size_t(i)];
    MovieIdentity id;
    if (e.tmdbId)
        id.tmdbId = e.tmdbId;
    id.key = m_pool.view(e.key).toString();
    id.relaxedKey = m_pool.view(e.relaxedKey).toString();
    id.year = identityYearText(e.year);
    id.matchKeys = texts(e.matchKeys);
    id.bucketKeys = texts(e.bucketKeys);
    id.contentTokens = texts(e.contentTokens);
    // The stored order follows the ids, which depend on what was interned before; sorting the
    // texts makes the result independent of that.
    std::sort(id.contentTokens.begin(), id.contentTokens.end());
    id.criticalOrdinals = texts(ordinalFacts(e.key).ordinals);
    std::sort(id.criticalOrdinals.begin(), id.criticalOrdinals.end());
    if (m_kind == Kind::movie) {
        // One list per match key, in the same order, so both lists can be read by the same index.
        for (quint32 j = 0; j < e.matchKeys.count; ++j) {
            QStringList ordinals = texts(ordinalFacts(m_lists[e.matchKeys.begin + j]).ordinalsWithoutTailOne);
            std::sort(ordinals.begin(), ordinals.end());
            id.ordinalsByMatchKey.append(ordinals);
        }
    }
    return id;
}

}  // namespace tavoro
