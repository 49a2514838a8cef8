/*
 * Maps free-form genre labels, such as category names, onto a fixed table of genre families, and
 * answers questions about a family: its label in a language, its TMDB ids, its rank and its rail
 * priority. A label is resolved to a key once per thread, and the other lookups take that key. The
 * adventure family is folded into action before keys are returned or looked up, so both names lead
 * to the same row. The lower part holds list helpers for rails, TMDB browse genres with their
 * message keys, and a condensed form of the watch history. The tables are function-local constants
 * built on first use, so nothing has to be initialised beforehand.
 */
#include "discovery_genre_families.h"

#include "core/models/loose_values.h"
#include "core/models/title_normalization.h"
#include "app_localizations.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace tavoro {

namespace {

// Keeps the TMDB ids beside the public family, so callers reach them only through
// discoveryGenreTmdbIds, which applies the adventure-to-action folding first.
struct FamilyRow {
    DiscoveryGenreFamily family;
    QList<int> movieIds;
    QList<int> tvIds;
};

// Decodes the literals as UTF-8, which the accented, Cyrillic and Arabic entries below need to
// survive intact.
QStringList words(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *w : items)
        out.append(QString::fromUtf8(w));
    return out;
}

// The order of the rows carries meaning twice: alias matching takes the first row that fits, and
// the per-language labels are paired with rows by position. Moving or inserting a row therefore
// changes how ambiguous labels resolve and shifts the translations unless each language list is
// changed too.
const QList<FamilyRow> &familyRows()
{
    static const QList<FamilyRow> rows = [] {
        // The two ranks are for movies and series in that order, and a lower number comes first.
        // Within a kind no two rows share a rank.
        auto row = [](const char *key, const char *fr, const char *en, int movieRank, int seriesRank,
                      QList<int> movieIds, QList<int> tvIds, QStringList aliases) {
            return FamilyRow{{QString::fromUtf8(key), QString::fromUtf8(fr), QString::fromUtf8(en), movieRank, seriesRank,
                              std::move(aliases)},
                             std::move(movieIds), std::move(tvIds)};
        };
        return QList<FamilyRow>{
            row("action", "Action", "Action", 1, 2, {28, 12}, {10759},
                words({"action", "actions", "action adventure", "action and adventure", "adventure", "adventures", "aventure",
                       "aventures"})),
            row("comedy", "Comédie", "Comedy", 2, 1, {35}, {35},
                words({"comedy", "comedie", "comédie", "comedies", "comédies", "humour", "humor", "sitcom"})),
            row("science_fiction", "Science-fiction", "Science Fiction", 3, 3, {878}, {10765},
                words({"science fiction", "sci fi", "sci-fi", "scifi", "sf", "anticipation"})),
            row("adventure", "Aventure", "Adventure", 4, 6, {}, {}, words({"adventure", "adventures", "aventure", "aventures"})),
            row("thriller", "Thriller", "Thriller", 5, 5, {53}, {}, words({"thriller", "thrillers", "suspense"})),
            row("animation", "Animation", "Animation", 6, 4, {16}, {16},
                words({"animation", "animated", "anime", "animé", "animés", "manga", "dessin anime", "dessin animé"})),
            row("fantasy", "Fantastique", "Fantasy", 7, 7, {14}, {10765}, words({"fantasy", "fantastique", "fantasy fantastique"})),
            row("family", "Famille", "Family", 8, 8, {10751}, {10751},
                words({"family", "famille", "familial", "kids", "children", "enfant", "enfants", "jeunesse"})),
            row("horror", "Horreur", "Horror", 9, 10, {27}, {}, words({"horror", "horreur", "epouvante", "épouvante", "frisson"})),
            row("romance", "Romance", "Romance", 10, 9, {10749}, {},
                words({"romance", "romantic", "romantique", "love", "sentimental"})),
            row("documentary", "Documentaire", "Documentary", 11, 11, {99}, {99},
                words({"documentary", "documentaire", "documentaires", "docu"})),
            row("crime", "Policier", "Crime", 12, 12, {80}, {80}, words({"crime", "crimes", "policier", "policiers", "detective"})),
            row("mystery", "Mystère", "Mystery", 13, 13, {9648}, {9648},
                words({"mystery", "mystere", "mystère", "enigme", "énigme"})),
            row("drama", "Drame", "Drama", 14, 14, {18}, {18},
                words({"drama", "drame", "drames", "dramatique", "k drama", "k-drama"})),
            row("war", "Guerre", "War", 15, 16, {10752}, {10768}, words({"war", "guerre", "military", "militaire"})),
            row("western", "Western", "Western", 16, 18, {37}, {37}, words({"western", "westerns"})),
            row("history", "Histoire", "History", 17, 17, {36}, {}, words({"history", "histoire", "historique", "historiques"})),
            row("music", "Musique", "Music", 18, 20, {10402}, {}, words({"music", "musique", "musical", "concert"})),
            row("reality", "Télé-réalité", "Reality", 40, 15, {}, {10764},
                words({"reality", "reality tv", "tele realite", "télé réalité", "telerealite", "téléréalité"})),
            row("talk", "Talk-show", "Talk", 41, 19, {}, {10767}, words({"talk", "talk show", "talk-show"})),
        };
    }();
    return rows;
}

// Returns null for an unknown key. The pointer refers into the static table, which is not modified
// after construction, so it stays valid while the program runs.
const FamilyRow *familyRow(const QString &key)
{
    static const QHash<QString, int> byKey = [] {
        QHash<QString, int> map;
        const auto &rows = familyRows();
        for (int i = 0; i < rows.size(); ++i)
            map.insert(rows[i].family.key, i);
        return map;
    }();
    const auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? nullptr : &familyRows()[*it];
}

// Per-language labels in the order de, pt, it, tr, ru, ar; each row follows the family table.
struct LanguageLabels {
    const char *language;
    // Position i belongs to row i of the family table, so a label inserted in the wrong place
    // gives its neighbours wrong names without any error. A list that is too short is tolerated:
    // the families past its end get the English label.
    QStringList labels;
};

const QList<LanguageLabels> &languageLabels()
{
    static const QList<LanguageLabels> table{
        {"de", words({"Action", "Komödie", "Science-Fiction", "Abenteuer", "Thriller", "Animation", "Fantasy", "Familie",
                      "Horror", "Romantik", "Dokumentarfilm", "Krimi", "Mystery", "Drama", "Krieg", "Western", "Geschichte",
                      "Musik", "Reality-TV", "Talkshow"})},
        {"pt", words({"Ação", "Comédia", "Ficção científica", "Aventura", "Suspense", "Animação", "Fantasia", "Família",
                      "Terror", "Romance", "Documentário", "Crime", "Mistério", "Drama", "Guerra", "Faroeste", "História",
                      "Música", "Reality show", "Talk show"})},
        {"it", words({"Azione", "Commedia", "Fantascienza", "Avventura", "Thriller", "Animazione", "Fantasy", "Famiglia",
                      "Horror", "Romantico", "Documentario", "Crimine", "Mistero", "Drammatico", "Guerra", "Western",
                      "Storico", "Musica", "Reality", "Talk show"})},
        {"tr", words({"Aksiyon", "Komedi", "Bilim kurgu", "Macera", "Gerilim", "Animasyon", "Fantastik", "Aile", "Korku",
                      "Romantik", "Belgesel", "Suç", "Gizem", "Dram", "Savaş", "Vahşi Batı", "Tarih", "Müzik", "Reality show",
                      "Talk show"})},
        {"ru", words({"Боевик", "Комедия", "Фантастика", "Приключения", "Триллер", "Мультфильм", "Фэнтези", "Семейный",
                      "Ужасы", "Мелодрама", "Документальный", "Криминал", "Детектив", "Драма", "Военный", "Вестерн",
                      "История", "Музыка", "Реалити-шоу", "Ток-шоу"})},
        {"ar", words({"أكشن", "كوميديا", "خيال علمي", "مغامرة", "إثارة", "رسوم متحركة", "فانتازيا", "عائلي", "رعب",
                      "رومانسي", "وثائقي", "جريمة", "غموض", "دراما", "حرب", "ويسترن", "تاريخ", "موسيقى", "تلفزيون الواقع",
                      "برنامج حواري"})},
    };
    return table;
}

// Reverse index from a lowercased translated label to its family key, covering the six languages
// of the label table. A word shared by several languages, such as "western", is inserted
// repeatedly and the last insertion stands. French and English labels are not in here; they are
// recognised through the aliases.
const QHash<QString, QString> &familyKeyByLocalizedLabel()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> out;
        const auto &rows = familyRows();
        for (const LanguageLabels &lang : languageLabels())
            for (int i = 0; i < rows.size() && i < lang.labels.size(); ++i)
                out.insert(lang.labels[i].toLower(), rows[i].family.key);
        return out;
    }();
    return map;
}

// Expects a bare lowercase language code such as "pt". Gives nullopt for a language without a list
// or a key without a label, which lets the caller fall back to English.
std::optional<QString> localizedLabel(const QString &base, const QString &key)
{
    const auto &rows = familyRows();
    for (const LanguageLabels &lang : languageLabels()) {
        if (base != QLatin1String(lang.language))
            continue;
        for (int i = 0; i < rows.size() && i < lang.labels.size(); ++i)
            if (rows[i].family.key == key)
                return lang.labels[i];
    }
    return std::nullopt;
}

// Words that say nothing about genre. They are compared with the whole normalised label, so
// "films" alone is rejected while "films action" still reaches the alias search.
const QSet<QString> &ignoredGenreWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const QString &w :
             words({"all", "ancien", "anciens", "ancienne", "anciennes", "catalog", "catalogue", "classic", "classics",
                    "classique", "classiques", "collection", "collections", "film", "films", "movie", "movies", "new",
                    "nouveaute", "nouveautes", "nouveauté", "nouveautés", "old", "older", "popular", "populaire", "recent",
                    "recents", "récent", "récents", "serie", "series", "show", "shows", "tv",
                    // streaming platforms
                    "amazon", "amazon prime", "apple tv", "canal", "disney", "disney plus", "hbo", "max", "netflix", "ocs",
                    "paramount", "prime video"}))
            s.insert(w);
        return s;
    }();
    return set;
}

// Accepts ASCII digits only, and an empty text does not count as digits.
bool digitsOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Reduces a tag to its lowercase first part, so "pt-BR" and "pt_BR" both give "pt". An empty tag
// gives an empty string, which matches no language list.
QString languageBase(const QString &tag)
{
    static const QRegularExpression split(QStringLiteral("[-_]"));
    return tag.toLower().split(split).value(0);
}

} // namespace

// The two names are the same strings that discoveryHistorySnapshotFromMaps accepts as an entry's
// type.
QString discoveryContentKindName(DiscoveryContentKind kind)
{
    return kind == DiscoveryContentKind::movie ? QStringLiteral("movie") : QStringLiteral("series");
}

const QList<DiscoveryGenreFamily> &discoveryGenreFamilies()
{
    static const QList<DiscoveryGenreFamily> families = [] {
        QList<DiscoveryGenreFamily> out;
        for (const FamilyRow &row : familyRows())
            out.append(row.family);
        return out;
    }();
    return families;
}

const DiscoveryGenreFamily *discoveryGenreFamily(const QString &key)
{
    const FamilyRow *row = familyRow(key);
    return row ? &row->family : nullptr;
}

// Folds adventure into action. Applying it twice changes nothing, so callers need not know whether
// a key has already been through it.
QString _canonicalGenreFamilyKey(const QString &key)
{
    return key == QLatin1String("adventure") ? QStringLiteral("action") : key;
}

// Matches an alias on whole words only: "war" is found in "war movies" but not in "warner". Both
// texts must already be normalised the same way, with single spaces between words.
bool _containsGenreAlias(const QString &text, const QString &alias)
{
    // An alias that normalises to nothing must not match, since the searches below would then look
    // for bare spaces.
    if (alias.isEmpty())
        return false;
    if (text == alias)
        return true;
    if (alias.size() < 3)
        return text.split(QLatin1Char(' ')).contains(alias);
    const QString space = QStringLiteral(" ");
    return text.startsWith(alias + space) || text.endsWith(space + alias) || text.contains(space + alias + space);
}

// Tries an exact translated label first, then aliases inside the normalised text. The result is
// not yet canonical, so "Abenteuer" gives "adventure" here and discoveryGenreFamilyKey turns it
// into "action".
std::optional<QString> _resolveGenreFamilyKey(const QString &label)
{
    const auto &localized = familyKeyByLocalizedLabel();
    const auto hit = localized.constFind(label.trimmed().toLower());
    if (hit != localized.constEnd())
        return *hit;
    // The aliases go through the same normalisation, which is what makes the two sides comparable.
    const QString text = normalizeForComparison(label);
    if (text.isEmpty() || digitsOnly(text) || ignoredGenreWords().contains(text))
        return std::nullopt;
    // aliases are normalised once per thread; the table never changes
    thread_local const QList<QPair<QString, QStringList>> normalizedAliases = [] {
        QList<QPair<QString, QStringList>> out;
        for (const FamilyRow &row : familyRows()) {
            QStringList aliases;
            for (const QString &alias : row.family.aliases)
                aliases.append(normalizeForComparison(alias));
            out.append({row.family.key, aliases});
        }
        return out;
    }();
    // The first row with a matching alias wins, whatever the word order in the label: "drama
    // comedy" gives comedy, because that row stands before drama.
    for (const auto &[key, aliases] : normalizedAliases)
        for (const QString &alias : aliases)
            if (_containsGenreAlias(text, alias))
                return key;
    return std::nullopt;
}

// Unrecognised labels are remembered as nullopt too, so a repeated unknown category does not go
// through the alias search again. The memo is keyed by the label exactly as given, and being per
// thread it needs no lock.
std::optional<QString> discoveryGenreFamilyKey(const QString &label)
{
    // each thread (a background worker) keeps its own memo
    thread_local QHash<QString, std::optional<QString>> memo;
    const auto it = memo.constFind(label);
    if (it != memo.constEnd())
        return *it ? std::optional<QString>(_canonicalGenreFamilyKey(**it)) : std::nullopt;
    std::optional<QString> key = _resolveGenreFamilyKey(label);
    if (key)
        key = _canonicalGenreFamilyKey(*key);
    memo.insert(label, key);
    return key;
}

// An unknown key is returned unchanged, so the caller still has something to display. Since the
// key is folded first, "adventure" yields the label of action.
QString discoveryGenreLabel(const QString &key, const QString &languageTag)
{
    const QString canonical = _canonicalGenreFamilyKey(key);
    const DiscoveryGenreFamily *family = discoveryGenreFamily(canonical);
    if (!family)
        return key;
    // French is answered from the family row itself, as the per-language table has no French list;
    // English is the last resort for the remaining tags.
    const QString tag = languageTag.toLower();
    if (tag.startsWith(QLatin1String("fr")))
        return family->frenchLabel;
    return localizedLabel(languageBase(tag), family->key).value_or(family->englishLabel);
}

// Empty for an unknown key and also for a family with no counterpart in that kind, such as
// thriller for series. For "adventure" it returns the action ids, 28 and 12 for movies, which is
// why the adventure row can leave its own lists empty.
QList<int> discoveryGenreTmdbIds(const QString &key, DiscoveryContentKind kind)
{
    const FamilyRow *row = familyRow(_canonicalGenreFamilyKey(key));
    if (!row)
        return {};
    return kind == DiscoveryContentKind::movie ? row->movieIds : row->tvIds;
}

int discoveryGenreEditorialRank(const QString &key, DiscoveryContentKind kind)
{
    const DiscoveryGenreFamily *family = discoveryGenreFamily(_canonicalGenreFamilyKey(key));
    if (!family)
        return discoverygenre::notAFamilyRank;
    return kind == DiscoveryContentKind::series ? family->seriesRank : family->movieRank;
}

// Leaves out keys that fold into another family, so adventure does not appear beside action. Equal
// ranks would be ordered by key, which keeps the result deterministic because std::sort is not
// stable.
QStringList discoveryGenreFamilyKeysByEditorialRank(DiscoveryContentKind kind)
{
    QStringList keys;
    for (const FamilyRow &row : familyRows())
        if (_canonicalGenreFamilyKey(row.family.key) == row.family.key)
            keys.append(row.family.key);
    std::sort(keys.begin(), keys.end(), [kind](const QString &a, const QString &b) {
        const int ra = discoveryGenreEditorialRank(a, kind);
        const int rb = discoveryGenreEditorialRank(b, kind);
        return ra != rb ? ra < rb : a < b;
    });
    return keys;
}

// Adds three parts: affinity times 120, an editorial part that drops by 9 per rank, and up to 28
// points for size. For comedy series (rank 1) with 40 items and affinity 0.5 that is 60 + 181 + 14
// = 255.
double discoveryGenreRailPriority(int itemCount, const QString &key, DiscoveryContentKind kind, double affinity)
{
    // The editorial part reaches zero from rank 22 on; reality for movies, ranked 40, gets nothing
    // from it instead of a negative score.
    const int editorial = std::clamp(190 - 9 * discoveryGenreEditorialRank(key, kind), 0, 190);
    return affinity * 120 + double(editorial) + double(std::min(itemCount, 80)) * 0.35;
}

// Compares only the distinct ids at the head of the rail with each accepted set. The share is
// taken over the smaller of the two: a head of 10 and an accepted set of 8 with 6 ids in common
// give 6 / 8 = 0.75.
bool duplicatesDiscoveryGenreRail(const QList<qint64> &railIds, const QList<QSet<qint64>> &acceptedRails)
{
    QSet<qint64> head;
    for (int i = 0; i < railIds.size() && i < discoverygenre::railHeadSize; ++i)
        head.insert(railIds[i]);
    // Too few distinct ids make the overlap meaningless, so a short rail is not reported as a
    // duplicate.
    if (head.size() < discoverygenre::railMinDistinctHead)
        return false;
    for (const QSet<qint64> &accepted : acceptedRails) {
        const qsizetype n = std::min(accepted.size(), head.size());
        // An empty accepted set is skipped, which also avoids dividing by zero.
        if (n <= 0)
            continue;
        qsizetype shared = 0;
        for (qint64 id : head)
            if (accepted.contains(id))
                ++shared;
        if (double(shared) / double(n) >= discoverygenre::railDuplicateShare)
            return true;
    }
    return false;
}

// Moves titles already shown elsewhere behind the new ones, keeping the order within both groups.
// With room for four, ids 1, 2, 3, 4 and shown ids 1 and 3 become 2, 4, 1, 3. Repeats only fill
// places that new titles leave free.
QList<qint64> spreadDiscoveryGenreRailIds(const QList<qint64> &railIds, const QSet<qint64> &shownIds)
{
    const int limit = discoverygenre::spreadRailSize;
    if (shownIds.isEmpty())
        return railIds.mid(0, limit);
    QList<qint64> fresh;
    QList<qint64> repeats;
    for (qint64 id : railIds) {
        if (shownIds.contains(id))
            repeats.append(id);
        else
            fresh.append(id);
        // Once the new titles fill the rail, later ids cannot change the result.
        if (fresh.size() >= limit)
            break;
    }
    fresh.append(repeats);
    return fresh.mid(0, limit);
}

// Each id listed here needs an entry in tmdbBrowseGenreMessageKey, otherwise its label comes out
// empty.
const QList<int> &tmdbBrowseGenreIds(DiscoveryContentKind kind)
{
    static const QList<int> movies{28, 35, 878, 12, 53, 16, 14, 10751, 27, 10749, 80, 18, 9648, 99, 10752, 36, 37, 10402};
    static const QList<int> series{10759, 35, 10765, 18, 80, 9648, 16, 10751, 10762, 99, 10768, 37};
    return kind == DiscoveryContentKind::movie ? movies : series;
}

// Takes the family's first id that can be browsed, so action for movies gives 28 and not 12.
// Reality and talk give nullopt for both kinds: they have no movie ids, and their series ids are
// not in the browse list.
std::optional<int> tmdbBrowseGenreIdForFamily(const QString &key, DiscoveryContentKind kind)
{
    const QList<int> &browse = tmdbBrowseGenreIds(kind);
    for (int id : discoveryGenreTmdbIds(key, kind))
        if (browse.contains(id))
            return id;
    return std::nullopt;
}

// Returns an empty string for an id without a message, which tmdbBrowseGenreLabel passes on as an
// empty label.
QString tmdbBrowseGenreMessageKey(int genreId)
{
    static const QHash<int, QString> keys{
        {12, QStringLiteral("tmdbGenreAdventure")},      {14, QStringLiteral("tmdbGenreFantasy")},
        {16, QStringLiteral("tmdbGenreAnimation")},      {18, QStringLiteral("tmdbGenreDrama")},
        {27, QStringLiteral("tmdbGenreHorror")},         {28, QStringLiteral("tmdbGenreAction")},
        {35, QStringLiteral("tmdbGenreComedy")},         {36, QStringLiteral("tmdbGenreHistory")},
        {37, QStringLiteral("tmdbGenreWestern")},        {53, QStringLiteral("tmdbGenreThriller")},
        {80, QStringLiteral("tmdbGenreCrime")},          {99, QStringLiteral("tmdbGenreDocumentary")},
        {878, QStringLiteral("tmdbGenreScienceFiction")}, {9648, QStringLiteral("tmdbGenreMystery")},
        {10402, QStringLiteral("tmdbGenreMusic")},       {10749, QStringLiteral("tmdbGenreRomance")},
        {10751, QStringLiteral("tmdbGenreFamily")},      {10752, QStringLiteral("tmdbGenreWar")},
        {10759, QStringLiteral("tmdbGenreActionAdventure")}, {10762, QStringLiteral("tmdbGenreKids")},
        {10765, QStringLiteral("tmdbGenreSciFiFantasy")}, {10768, QStringLiteral("tmdbGenreWarPolitics")},
    };
    return keys.value(genreId);
}

QString tmdbBrowseGenreLabel(const AppLocalizations &messages, int genreId)
{
    const QString key = tmdbBrowseGenreMessageKey(genreId);
    if (key.isEmpty())
        return {};
    const int index = AppLocalizationsBase::keyIndex(key);
    return index < 0 ? QString() : messages.messageAt(index, {});
}

// Keeps valid entries in the given order until the maximum is reached, and builds a signature from
// them in the same pass. Without a type both movies and series are taken. When a title occurs
// twice the earlier accepted entry wins, so the order of the input decides which progress and
// timestamp survive.
DiscoveryHistorySnapshot discoveryHistorySnapshotFromMaps(const QList<QVariantMap> &history,
                                                          const std::optional<QString> &type)
{
    DiscoveryHistorySnapshot snapshot;
    QSet<QString> seen;
    QStringList parts;
    for (const QVariantMap &entry : history) {
        if (snapshot.entries.size() >= discoverygenre::snapshotMaxEntries)
            break;
        const QString kind = entry.value(QStringLiteral("type")).toString();
        if (kind != QLatin1String("movie") && kind != QLatin1String("series"))
            continue;
        if (type && kind != *type)
            continue;
        const qint64 id = readIntValue(entry.value(QStringLiteral("id")));
        if (id <= 0)
            continue;
        const QString name = entry.value(QStringLiteral("name")).toString().trimmed();
        // The cleaned title serves only to reject empty names and to spot duplicates; the snapshot
        // stores the trimmed original name.
        const QString clean = normalizeVodTitle(name).title.trimmed();
        if (clean.isEmpty())
            continue;
        const double progress = readDoubleValue(entry.value(QStringLiteral("progress")));
        if (progress < discoverygenre::snapshotMinProgress)
            continue;
        // The kind is part of the key, so a movie and a series with the same title are both kept,
        // while two ids with the same cleaned title count as one.
        const QString seenKey = kind + QLatin1Char(':') + normalizeForComparison(clean);
        if (seen.contains(seenKey))
            continue;
        // Recorded only after the progress check, so a barely started entry does not hide a later
        // one of the same title with enough progress.
        seen.insert(seenKey);
        const qint64 timestamp = readIntValue(entry.value(QStringLiteral("timestamp")));
        snapshot.entries.append({id, name, progress, timestamp, kind});
        // Coarse steps keep the signature steady during playback: movie 42 at 0.70 and at 0.80
        // both give "movie:42:3", and at 0.92 it becomes "movie:42:4". Names and timestamps are
        // left out of the signature, so a change in them alone does not alter it.
        const int bucket = progress >= 0.92 ? 4 : progress >= 0.65 ? 3 : progress >= 0.35 ? 2 : progress >= 0.12 ? 1 : 0;
        parts.append(kind + QLatin1Char(':') + QString::number(id) + QLatin1Char(':') + QString::number(bucket));
    }
    snapshot.signature = parts.join(QLatin1Char('|'));
    return snapshot;
}

} // namespace tavoro
