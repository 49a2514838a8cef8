/*
 * Sorts a list of shows into groups that each stand for one show, with the best-scored variant in
 * front and its missing artwork filled in from the others. draftSeries does the common work: it
 * enters each show in an identity table, scores it, has buildTitleDrafts cluster the entries, then
 * orders each cluster by score. The canonical functions turn that result into groups, rows or bare
 * representatives. Shows are passed around as list indices, so the list must keep its order until
 * the groups are built. The seriesgrouping helpers derive and compare the words by which names are
 * matched.
 */
#include "series_grouping.h"

#include "movie_grouping.h"
#include "title_draft_builder.h"
#include "core/models/title_normalization.h"

namespace tavoro {

namespace {

// Capitals match neither test, so the text has to be normalised before its tokens come here.
bool seriesHasLetter(QStringView token)
{
    static const QString kAccented = QStringLiteral("àâäéèêëïîôùûüÿçœæ");
    for (const QChar c : token) {
        if ((c >= u'a' && c <= u'z') || kAccented.contains(c))
            return true;
    }
    return false;
}

// An empty token is no number, though all_of alone would return true for it.
bool seriesIsDigitsOnly(QStringView token)
{
    return !token.isEmpty() && std::all_of(token.begin(), token.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Keeps only tokens made wholly of digits: "show 2 s03" gives just "2". The list goes through
// makeSortedSet so that two keys can be compared with a plain !=.
QStringList seriesDigitTokens(QStringView key)
{
    QStringList out;
    for (const QStringView t : key.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (seriesIsDigitsOnly(t))
            out.append(t.toString());
    }
    movieid::makeSortedSet(out);
    return out;
}

// Looks at the first token alone, as the loop returns in its first round. Any single character
// other than 0-9 counts, and an empty key gives none.
std::optional<QChar> seriesLeadingSingleLetter(QStringView key)
{
    for (const QStringView t : key.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (t.size() == 1 && !(t[0] >= u'0' && t[0] <= u'9'))
            return t[0];
        return std::nullopt;
    }
    return std::nullopt;
}

void seriesAddUnique(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value))
        list.append(value);
}

}  // namespace

namespace seriesgrouping {

// Adds one demand to the movie test: some token must hold a letter, so a parenthetical of mere
// digits such as "(1984)" is not taken for an alias.
bool isSeriesAliasParenthetical(QStringView text)
{
    if (!movieid::isMovieAliasParenthetical(text))
        return false;
    const QString n = normalizeForComparison(text);
    for (const QStringView t : QStringView(n).tokenize(u' ', Qt::SkipEmptyParts)) {
        if (seriesHasLetter(t))
            return true;
    }
    return false;
}

// Builds short keys from the leading significant tokens. Tokens a, b, c, d give "a b c" and "a b",
// so names that part at the third word still share a key. With exactly two tokens both joins are
// equal and one is stored. With none, the whole key serves, so a title of insignificant words is
// not left without a bucket.
QStringList seriesBucketKeys(const QStringList &matchKeys)
{
    QStringList out;
    for (const QString &k : matchKeys) {
        const QStringList seq = movieid::movieSignificantTokensForKey(k);
        if (seq.isEmpty()) {
            seriesAddUnique(out, k);
        } else if (seq.size() == 1) {
            seriesAddUnique(out, seq.front());
        } else {
            seriesAddUnique(out, QStringList(seq.mid(0, 3)).join(u' '));
            seriesAddUnique(out, QStringList(seq.mid(0, 2)).join(u' '));
        }
    }
    return out;
}

QStringList seriesContentTokens(const QStringList &matchKeys)
{
    QStringList out;
    for (const QString &k : matchKeys) {
        for (const QStringView t : QStringView(k).tokenize(u' ', Qt::SkipEmptyParts)) {
            // The tests see the token as written and folding comes after them, so accented and
            // plain spellings end up as one token.
            if (movieid::isSignificant(t) && !movieid::isTitleStopWord(t))
                out.append(movieid::foldDiacritics(t));
        }
    }
    movieid::makeSortedSet(out);
    return out;
}

// Both lists must come from seriesContentTokens, since the intersection counts on sorted input.
// Too few tokens on either side means no match, however many are shared.
bool seriesContentTokensCompatible(const QStringList &a, const QStringList &b)
{
    if (a.size() < movieid::kMinContentTokens || b.size() < movieid::kMinContentTokens)
        return false;
    return movieid::seriesContentShareFits(movieid::sortedIntersectionSize(a, b), a.size(), b.size());
}

// Stops the fuzzy tests from joining names that differ only in something short. Keys "show 2" and
// "show 3" give the numbers 2 and 3 and are vetoed; so is "show" against "show 2", where one list
// is empty. The leading letter works alike: "v town" and "town" differ as v against none.
bool seriesFuzzyShortTokensVetoed(QStringView keyA, QStringView keyB)
{
    if (seriesDigitTokens(keyA) != seriesDigitTokens(keyB))
        return true;
    return seriesLeadingSingleLetter(keyA) != seriesLeadingSingleLetter(keyB);
}

// Keeps what the first variant has and fills only a blank cover, a blank backdrop or a missing id;
// an id below 1 counts as missing. Donors are searched in the given order, so with variants sorted
// best first, the best one holding a value supplies it. Cover and backdrop may come from different
// variants.
Series seriesWithBestArtwork(const Series &first, std::span<const Series> variants)
{
    using moviegrouping::firstUsableText;
    using moviegrouping::isBlankText;
    SeriesChanges changes;
    changes.cover = isBlankText(first.cover)
                        ? firstUsableText(variants, [](const Series &s) -> const auto & { return s.cover; })
                        : first.cover;
    changes.backdrop = isBlankText(first.backdrop)
                           ? firstUsableText(variants, [](const Series &s) -> const auto & { return s.backdrop; })
                           : first.backdrop;
    if (first.tmdbId && *first.tmdbId >= 1) {
        changes.tmdbId = first.tmdbId;
    } else {
        for (const Series &v : variants) {
            if (v.tmdbId && *v.tmdbId >= 1) {
                changes.tmdbId = v.tmdbId;
                break;
            }
        }
    }
    return first.copyWith(changes);
}

}  // namespace seriesgrouping

// The fields build on one another, which fixes their order: cleaned name, key, relaxed key, match
// keys, and from those the bucket keys and content tokens. A year found in the name takes
// precedence over the show's year field.
MovieIdentity seriesIdentity(const Series &series)
{
    using namespace movieid;
    MovieIdentity id;
    if (series.tmdbId && *series.tmdbId >= 1)
        id.tmdbId = series.tmdbId;
    const QString cleaned = titleWithoutAliasParentheticals(series.name, &seriesgrouping::isSeriesAliasParenthetical);
    const NormalizedTitle normalized = normalizeVodTitle(cleaned);
    id.key = normalizeForComparison(normalized.title);
    id.relaxedKey = relaxedMovieTitleKey(id.key);
    id.year = year4(normalized.year ? normalized.year : series.year);
    id.matchKeys = matchKeysFor(series.name, cleaned, id.key, id.relaxedKey, &seriesgrouping::isSeriesAliasParenthetical);
    id.bucketKeys = seriesgrouping::seriesBucketKeys(id.matchKeys);
    id.contentTokens = seriesgrouping::seriesContentTokens(id.matchKeys);
    id.criticalOrdinals = criticalMovieOrdinals(id.key);
    return id;
}

// Goes from firm to loose evidence. If the keys decide, that answer stands, yes or no. Otherwise
// the short-token veto comes before both fuzzy tests, so neither can overrule it. After that one
// matching pair of keys is enough, and shared content words are the last resort.
bool seriesIdentitiesCompatible(const MovieIdentity &a, const MovieIdentity &b)
{
    using namespace movieid;
    if (const auto decided = identitiesDecidedByKeys(a, b))
        return *decided;
    if (seriesgrouping::seriesFuzzyShortTokensVetoed(a.key, b.key))
        return false;
    for (const QString &ka : a.matchKeys) {
        for (const QString &kb : b.matchKeys) {
            if (titlesRepresentSameFilm(ka, kb, a.year, b.year))
                return true;
        }
    }
    return seriesgrouping::seriesContentTokensCompatible(a.contentTokens, b.contentTokens);
}

namespace {

// The drafts of a show list, with each draft's shows best first as list indices, draft after draft.
struct SeriesDrafts {
    TitleDrafts drafts;
    std::vector<qsizetype> order;
};

// titles, when given, receives normalizeVodTitle of each show's name (without its tags).
SeriesDrafts draftSeries(const QList<Series> &series, const CatalogProfilePreferences &prefs,
                         std::vector<NormalizedTitleText> *titles = nullptr)
{
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    TitleIdentityTable table(TitleIdentityTable::Kind::series);
    table.reserve(series.size());
    // Scored now, while the identity's normalised title is at hand, so no title is kept.
    std::vector<catalogvariant::VariantRank> scores(size_t(series.size()));
    if (titles)
        titles->assign(size_t(series.size()), {});
    for (qsizetype i = 0; i < series.size(); ++i) {
        const Series &s = series[i];
        NormalizedTitle title;
        table.addSeries(s, &title);
        // Copied at this point because the next statement moves title away.
        if (titles)
            (*titles)[size_t(i)] = {title.title, InlineOptionalText(title.year)};
        const CatalogVariantSignals sig =
            catalogvariant::signalsFromNormalizedTitle(s.name, std::move(title), std::nullopt, false);
        scores[size_t(i)] = {catalogvariant::scoreForMedia(sig, prepared, {}, false), qint32(sig.qualityRank),
                             sig.backupSource};
    }
    SeriesDrafts out;
    // Passing no added dates switches off the builder's date rule.
    out.drafts = buildTitleDrafts(table, nullptr);
    const TitleDrafts &drafts = out.drafts;
    out.order.resize(drafts.members.size());
    std::vector<catalogvariant::ScoredVariantKey> keys;
    // starts[d] and starts[d + 1] bound draft d within members: 4 and 7 mean three shows, at 4, 5
    // and 6. The ranked indices go into the same slots of order, so starts serves both arrays.
    for (qsizetype d = 0; d < drafts.count(); ++d) {
        const qsizetype begin = drafts.starts[size_t(d)];
        const qsizetype count = drafts.starts[size_t(d) + 1] - begin;
        if (count == 1) {
            out.order[size_t(begin)] = drafts.members[size_t(begin)];
            continue;
        }
        keys.clear();
        for (qsizetype j = 0; j < count; ++j) {
            const qsizetype m = drafts.members[size_t(begin + j)];
            keys.push_back(scores[size_t(m)].key(m, series[m].seriesId));
        }
        catalogvariant::sortScoredVariantsInPlace(keys);
        for (qsizetype j = 0; j < count; ++j)
            out.order[size_t(begin + j)] = keys[size_t(j)].index;
    }
    return out;
}

}  // namespace

QList<CanonicalCatalogGroup<Series>> canonicalSeriesGroups(const QList<Series> &series,
                                                           const CatalogProfilePreferences &prefs)
{
    const SeriesDrafts drafted = draftSeries(series, prefs);
    const TitleDrafts &drafts = drafted.drafts;
    QList<CanonicalCatalogGroup<Series>> groups;
    groups.reserve(drafts.count());
    for (qsizetype d = 0; d < drafts.count(); ++d) {
        const qsizetype begin = drafts.starts[size_t(d)];
        const qsizetype end = drafts.starts[size_t(d) + 1];
        QList<Series> variants;
        variants.reserve(end - begin);
        for (qsizetype p = begin; p < end; ++p)
            variants.append(series[drafted.order[size_t(p)]]);
        // A draft holds at least one show, so front() exists. Only the representative gets the
        // filled-in artwork; the same show within variants stays as the list had it.
        Series representative = seriesgrouping::seriesWithBestArtwork(variants.front(), variants);
        groups.append({std::move(representative), std::move(variants)});
    }
    return groups;
}

CatalogGroupRows<Series> canonicalSeriesGroupRows(QList<Series> &&series, const CatalogProfilePreferences &prefs,
                                                  std::vector<NormalizedTitleText> *representativeTitles)
{
    QList<Series> list = std::move(series);
    std::vector<NormalizedTitleText> titles;
    // Must run before catalogGroupRows takes the list, since drafting reads the shows and yields
    // indices into their present order.
    const SeriesDrafts drafted = draftSeries(list, prefs, representativeTitles ? &titles : nullptr);
    if (representativeTitles) {
        representativeTitles->clear();
        representativeTitles->reserve(size_t(drafted.drafts.count()));
        // order[starts[d]] is the list index of a draft's best show: with starts[d] = 4 and
        // order[4] = 9, the title of show 9 is moved out. Title d therefore belongs to group d.
        for (qsizetype d = 0; d < drafted.drafts.count(); ++d)
            representativeTitles->push_back(std::move(titles[size_t(drafted.order[size_t(drafted.drafts.starts[size_t(d)])])]));
        titles = {};
    }
    CatalogGroupRows<Series> rows = catalogGroupRows(std::move(list), drafted.order, drafted.drafts.starts);
    for (qsizetype d = 0; d < rows.count(); ++d) {
        Series &first = rows.representative(d);
        // The new show is complete before it is assigned, so the row being replaced can still be
        // read as a source.
        first = seriesgrouping::seriesWithBestArtwork(first, rows.members(d));
    }
    return rows;
}

QList<Series> canonicalSeries(const QList<Series> &series, const CatalogProfilePreferences &prefs)
{
    QList<Series> out;
    // The temporary list lives until the loop ends, so each representative can be moved out
    // instead of copied.
    for (auto &group : canonicalSeriesGroups(series, prefs))
        out.append(std::move(group.representative));
    return out;
}

}  // namespace tavoro
