// The match index and the fallback scan against a slow, literal rendering of their rules, on
// random catalogues built to cross every threshold: common words with over 600 entries, narrow
// year ranges, shared record ids, undated entries with added dates, keys that contain others.

#include "core/catalog/catalog_added_date.h"
#include "core/catalog/title_fallback_scan.h"
#include "core/catalog/title_match_key_index.h"
#include "core/models/title_normalization.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tavoro;

namespace {

// Splits on single spaces and keeps only words of two or more characters, each once. One-character
// words and the empty pieces left by a leading space fall away, so a key such as "x 2" gives an
// empty set, which sends matchModelCandidates() to its equality rule.
QSet<QString> matchModelWords(const QString &text)
{
    QSet<QString> words;
    for (const QString &w : text.split(u' '))
        if (w.size() >= 2)
            words.insert(w);
    return words;
}

// Returns the positions, in ascending order, of the keys worth a full comparison with q. A key
// gets in by equality, by shared words or by containment, and is listed once even when several
// rules take it. FallbackScanAgreesWithTheRulesReadLiterally compares the whole list, so the order
// counts too.
QList<int> matchModelCandidates(const QStringList &keys, const QList<QSet<QString>> &keyWords, const QString &q)
{
    const QSet<QString> qw = matchModelWords(q);
    const qsizetype n = q.size();
    QList<int> out;
    for (int i = 0; i < keys.size(); ++i) {
        const QString &k = keys[i];
        // A query without words cannot share any, so a short one such as "x 2" matches only a key
        // equal to it. From 14 characters on, the length rule below takes over.
        bool take = qw.isEmpty() && n < 14 && k == q;
        if (!qw.isEmpty()) {
            const QSet<QString> &kw = keyWords[i];
            // intersect() cuts down the set it is called on, so it runs on a copy and qw stays
            // whole for the next key.
            const qsizetype hits = QSet<QString>(qw).intersect(kw).size();
            // The shared words must make up at least 81 percent of both sets, in whole numbers.
            // Four of five words fail (400 < 405) while five of six pass (500 >= 486), so up to
            // five words need a full match. Testing both sides keeps a short query from taking
            // every long key that holds its words.
            take = take || (hits * 100 >= 81 * qw.size() && hits * 100 >= 81 * kw.size());
        }
        // Both lengths must lie within about a tenth of each other, and neither may be below 14.
        // For n = 20 the key may have 18 to 22 characters: (180 + 9) / 10 = 18 rounds up, 200 / 9
        // = 22 rounds down. For n = 14 the lower bound would be 13, so the maximum lifts it to 14.
        if (n >= 14 && k.size() >= std::max<qsizetype>(14, (9 * n + 9) / 10) && k.size() <= 10 * n / 9)
            take = take || TitleFallbackScan::_contained(q, k);
        if (take)
            out.append(i);
    }
    return out;
}

// One catalogue row as the model sees it. tokens keeps every piece of the key, one-character ones
// included, for the word lookup, while words holds the reduced set for the scan. addedAt is filled
// only when year is absent.
struct MatchModelEntry {
    qint64 id;
    QString key;
    std::optional<QString> year;
    std::optional<QDateTime> addedAt;
    QStringList tokens;
    QSet<QString> words;
};

// Position of the matched entry, step by step as the matching rules read.
std::optional<int> matchModelFind(const QList<MatchModelEntry> &entries, const QStringList &keys, const QString &key,
                                  const std::optional<QString> &year, bool scan)
{
    if (key.isEmpty())
        return std::nullopt;
    // Only an entry without a year can be ruled out by its added date; a dated entry is judged by
    // its year alone.
    const auto contradicts = [&](int pos) {
        return !entries[pos].year && catalogOnlineBeforeYear(entries[pos].addedAt, year);
    };
    QList<int> sameKey;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].key == key)
            sameKey.append(i);
    // A single entry with this key is returned at once if its year fits. If it does not, the
    // search goes on with the word steps instead of ending with no match.
    if (sameKey.size() == 1) {
        if (titleYearsCompatible(year, entries[sameKey[0]].year) && !contradicts(sameKey[0]))
            return sameKey[0];
    } else if (sameKey.size() > 1) {
        std::optional<int> best;
        int bestScore = 0;
        for (int pos : sameKey) {
            if (contradicts(pos))
                continue;
            // The comparison is strict and starts from 0, so an entry scoring 0 is never chosen,
            // and of two equal scores the one at the lower position stays.
            if (const int s = titlematch::yearClosenessScore(year, entries[pos].year); s > bestScore) {
                bestScore = s;
                best = pos;
            }
        }
        if (best)
            return best;
    }

    // Together these act as a map that remembers insertion order: order lists each id where it was
    // first seen, value holds the position last put for it.
    QList<qint64> order;
    QHash<qint64, int> value;
    // With shared ids the later entry replaces the earlier one but keeps its place. If positions 0
    // and 1 both have id 1, putting them in turn leaves order at [1] and value[1] at 1, so
    // position 0 is no longer compared in the steps that walk order.
    const auto put = [&](int pos) {
        if (!value.contains(entries[pos].id))
            order.append(entries[pos].id);
        value[entries[pos].id] = pos;
    };
    for (const QString &w : key.split(u' '))
        if (titlematch::_isSignificantToken(w))
            for (int i = 0; i < entries.size(); ++i)
                if (entries[i].tokens.contains(w))
                    put(i);
    // The year either widens or narrows the candidates, depending on how many the words gave. At
    // 600 ids or fewer, the entries of that year are added behind them; at 601 only ids having an
    // entry of that year remain.
    if (const auto y = titleYear4(year)) {
        QList<int> bucket;
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].year == y)
                bucket.append(i);
        // When no entry has the wanted year the candidates stay as they are, even above 600.
        if (!bucket.isEmpty()) {
            if (order.size() <= 600) {
                for (int pos : bucket)
                    put(pos);
            } else {
                // The filter works on ids, not positions. A shared id stays if any of its entries
                // has the year, though value may still point at an entry of another year.
                QSet<qint64> keep;
                for (int pos : bucket)
                    keep.insert(entries[pos].id);
                QList<qint64> kept;
                for (qint64 id : order)
                    if (keep.contains(id))
                        kept.append(id);
                    else
                        value.remove(id);
                order = kept;
            }
        }
    }
    // The last word on every candidate from the word, year and scan steps: the added date must not
    // rule it out, and keys and years together must name the same film.
    const auto same = [&](int pos) {
        return !contradicts(pos) && titlesRepresentSameFilm(key, entries[pos].key, year, entries[pos].year);
    };
    // The first candidate that passes wins, not the closest one, so the order built above decides
    // between several fitting entries.
    for (qint64 id : order)
        if (same(value[id]))
            return value[id];
    if (!scan)
        return std::nullopt;
    QList<QSet<QString>> keyWords;
    for (const MatchModelEntry &e : entries)
        keyWords.append(e.words);
    // Ids still in value were already compared and are skipped, along with other entries sharing
    // the id. Ids dropped by the year filter were removed from value, so the scan may still find
    // them.
    for (int pos : matchModelCandidates(keys, keyWords, key))
        if (!value.contains(entries[pos].id) && same(pos))
            return pos;
    return std::nullopt;
}

// movies, entries, keys and keyWords run in parallel: one position means the same row in each of
// them. titles holds the undecorated titles the rows were made from, which the queries draw on as
// well.
struct MatchModelCatalogue {
    QList<Movie> movies;
    QList<MatchModelEntry> entries;
    QStringList keys;
    QList<QSet<QString>> keyWords;
    QStringList titles;
};

// A title made of a few words: "love", "night" and "dark" are common enough to put over 600
// keys behind one word, or behind two words with fewer each.
QString matchModelTitle(std::mt19937 &rng, const QStringList &vocab)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> word(0, int(vocab.size()) - 1);
    QStringList parts;
    if (percent(rng) < 45)
        parts.append(QStringLiteral("love"));
    if (percent(rng) < 30)
        parts.append(QStringLiteral("night"));
    if (percent(rng) < 25)
        parts.append(QStringLiteral("dark"));
    // Adds none to two words, or one to three when no common word was drawn, so the title is never
    // empty.
    for (int n = percent(rng) % 3 + (parts.isEmpty() ? 1 : 0); n > 0; --n)
        parts.append(vocab[word(rng)]);
    std::shuffle(parts.begin(), parts.end(), rng);
    return parts.join(u' ');
}

// Another form of the same title: words reordered, a stop word or a letter more, spaces dropped,
// a word more.
QString matchModelVariant(std::mt19937 &rng, QString title, const QStringList &vocab)
{
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> word(0, int(vocab.size()) - 1);
    // One draw picks the form. Of 100 values 45 leave the title alone, 15 reorder it, 10 put "the"
    // in front, 8 add "x", 10 drop the spaces, 6 cut the first character and 6 add a word.
    const int kind = percent(rng);
    if (kind < 45)
        return title;
    if (kind < 60) {
        QStringList parts = title.split(u' ');
        std::shuffle(parts.begin(), parts.end(), rng);
        return parts.join(u' ');
    }
    if (kind < 70)
        return QStringLiteral("the ") + title;
    if (kind < 78)
        return title + QStringLiteral(" x");
    if (kind < 88)
        return title.remove(u' ');
    // Cutting a title of one character leaves an empty string, which is why matchModelCatalogue()
    // skips empty keys. Cutting "a love" leaves a leading space.
    if (kind < 94)
        return title.mid(1);
    return title + u' ' + vocab[word(rng)];
}

MatchModelCatalogue matchModelCatalogue(std::mt19937 &rng, int size, bool sharedIds, const QStringList &vocab)
{
    std::uniform_int_distribution<int> percent(0, 99);
    QStringList titles;
    // A third as many titles as rows means about three rows per title, so equal keys and near
    // variants are common.
    for (int i = 0; i < size / 3; ++i)
        titles.append(matchModelTitle(rng, vocab));
    std::uniform_int_distribution<int> pick(0, int(titles.size()) - 1);
    MatchModelCatalogue c;
    c.titles = titles;
    for (int i = 0; i < size; ++i) {
        const QString key = matchModelVariant(rng, titles[pick(rng)], vocab);
        if (key.isEmpty())
            continue;
        Movie m;
        // With shared ids about a quarter of the rows take the id of their group of three: rows 0,
        // 1 and 2 may all get id 1. The other ids start at 10000, beyond any group id at the sizes
        // used here.
        m.streamId = sharedIds && percent(rng) < 25 ? i / 3 + 1 : 10000 + i;
        // The name is unique per row even when ids repeat, so the test compares names to tell
        // which row was found.
        m.name = QStringLiteral("n%1").arg(i);
        std::optional<QString> year;
        // Four fifths of the rows get a year from 2000 to 2002. Of the rest, three in five get an
        // added date and the others have neither.
        if (percent(rng) < 80)
            year = QString::number(2000 + percent(rng) % 3);
        else if (percent(rng) < 60)
            m.added = QString::number(946684800 + qint64(percent(rng)) * 3000000);  // 2000 to 2009
        // The key is set directly rather than built from the name, so index and model work on
        // exactly the same text.
        m.titleMatchKey = CatalogTitleMatchKey{key, year};
        c.movies.append(m);
        c.entries.append({m.streamId, key, year, year ? std::nullopt : catalogAddedAt(m.added), key.split(u' '),
                          matchModelWords(key)});
        c.keys.append(key);
        c.keyWords.append(matchModelWords(key));
    }
    return c;
}

QString matchModelQuery(std::mt19937 &rng, const MatchModelCatalogue &c, const QStringList &vocab)
{
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(rng) < 10)
        return matchModelTitle(rng, vocab);
    std::uniform_int_distribution<int> pick(0, int(c.titles.size()) - 1);
    return matchModelVariant(rng, c.titles[pick(rng)], vocab);
}

const QStringList &matchModelVocabulary()
{
    static const QStringList words = [] {
        QStringList w{QStringLiteral("the"),           QStringLiteral("of"),         QStringLiteral("x"),
                      QStringLiteral("de"),            QStringLiteral("la"),         QStringLiteral("2"),
                      QStringLiteral("extraordinary"), QStringLiteral("chronicles"), QStringLiteral("a")};
        // The fixed seed gives the same words on each run with one standard library, so a failing
        // round can be repeated.
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> letter(0, 25);
        for (int i = 0; i < 300; ++i) {
            QString s;
            // Lengths run from 2 to 10 letters, so keys fall on both sides of the 14-character
            // limit.
            for (int n = 2 + i % 9; n > 0; --n)
                s.append(QChar(u'a' + letter(rng)));
            w.append(s);
        }
        // accented Latin words fold to their base letters in keys; the index must agree
        w << QStringLiteral("café") << QStringLiteral("cafe") << QStringLiteral("Łódź") << QStringLiteral("lodz")
          << QStringLiteral("élan") << QStringLiteral("über") << QStringLiteral("señor") << QStringLiteral("NOËL");
        return w;
    }();
    return words;
}

}  // namespace

TEST(TitleMatchModel, IndexAgreesWithTheRulesReadLiterally)
{
    const QStringList &vocab = matchModelVocabulary();
    for (int round = 0; round < 4; ++round) {
        // Each round has its own fixed seed. Rounds 0 and 2 have 300 rows, rounds 1 and 3 have
        // 1400, and only round 2 shares ids.
        std::mt19937 rng(100 + round);
        // 1400 entries put "love" in more than 600 keys; 300 keep every word list short
        const MatchModelCatalogue c = matchModelCatalogue(rng, round % 2 ? 1400 : 300, round == 2, vocab);
        const auto index = CatalogMovieTitleMatchIndex::fromMovies(c.movies);
        std::uniform_int_distribution<int> percent(0, 99);
        for (int i = 0; i < 120; ++i) {
            const QString q = matchModelQuery(rng, c, vocab);
            std::optional<QString> year;
            // Years from 1999 to 2004 reach past the catalogue's 2000 to 2002, so some queries
            // name a year no entry has.
            if (percent(rng) < 75)
                year = QString::number(1999 + percent(rng) % 6);
            // Without the scan a match must come from the key, word and year steps alone; asking
            // both ways shows which part disagrees.
            for (bool scan : {false, true}) {
                const auto expected = matchModelFind(c.entries, c.keys, q, year, scan);
                const auto found = index.findMatch(q, year, scan);
                ASSERT_EQ(found ? std::optional<QString>(found->name) : std::nullopt,
                          expected ? std::optional<QString>(c.movies[*expected].name) : std::nullopt)
                    << "round " << round << " query '" << q.toStdString() << "' year "
                    << year.value_or(QStringLiteral("-")).toStdString() << " scan " << scan;
            }
        }
    }
}

TEST(TitleMatchModel, FallbackScanAgreesWithTheRulesReadLiterally)
{
    const QStringList &vocab = matchModelVocabulary();
    std::mt19937 rng(7);
    const MatchModelCatalogue c = matchModelCatalogue(rng, 1500, false, vocab);
    TitleFallbackScan scan(c.keys);
    for (int i = 0; i < 200; ++i) {
        const QString q = matchModelQuery(rng, c, vocab);
        ASSERT_EQ(scan.candidatesFor(q), matchModelCandidates(c.keys, c.keyWords, q)) << "query '" << q.toStdString() << "'";
    }
}
