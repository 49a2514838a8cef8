/*
 * Decides which category names look adult and works out category orders while pinned ones stay in
 * place. A name is lowered, stripped of common accents and cut into words, and each word is looked
 * up in a fixed list. For a drag, the displayed list is rearranged first, its unpinned ids are
 * then taken out, and these are dealt into the unpinned places of the base list.
 */
#include "core/arrangement/category_pinning.h"

#include <array>

namespace tavoro {

namespace {

// Compared with lowered, accent-folded words, so an entry with a capital, an accent or a space
// would never match.
constexpr std::array<const char *, 25> kAdultTokens = {
    "xx",     "xxx",     "18+",     "+18",      "adult",     "adults", "adulte", "adultes", "adulti",
    "adulto", "adultos", "porn",    "porno",    "pornos",    "hentai", "erotic", "erotica", "erotico",
    "erotique", "erotiques", "erotik", "sex",   "sexe",      "sexo",   "sexy",
};

char32_t foldAccent(char32_t c)
{
    switch (c) {
    case U'á': case U'à': case U'â': case U'ä': case U'ã': case U'å': return U'a';
    case U'é': case U'è': case U'ê': case U'ë': return U'e';
    case U'í': case U'ì': case U'î': case U'ï': return U'i';
    case U'ó': case U'ò': case U'ô': case U'ö': case U'õ': return U'o';
    case U'ú': case U'ù': case U'û': case U'ü': return U'u';
    case U'ç': return U'c';
    case U'ñ': return U'n';
    default: return c;
    }
}

// Runs after lowering and folding, so capitals need no case here; '+' counts as a letter so that
// "18+" stays one word.
bool isTokenChar(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'+'; }

bool isAdultToken(const QString &token)
{
    for (const char *t : kAdultTokens)
        if (token == QLatin1String(t))
            return true;
    return false;
}

} // namespace

bool isAdultCategoryName(const QString &name)
{
    const QString lowered = name.trimmed().toLower();
    QString token;
    for (const char32_t raw : lowered.toUcs4()) {
        const char32_t c = foldAccent(raw);
        if (isTokenChar(c)) {
            token.append(QChar(char16_t(c)));
            continue;
        }
        if (isAdultToken(token))
            return true;
        // A separator ends the word; runs of separators just test an empty token, which matches
        // nothing.
        token.clear();
    }
    // The last word has no separator after it, so it is tested here: "Movies XXX" is found only at
    // this point.
    return isAdultToken(token);
}

QList<Category> pinHiddenCategoriesFirst(const QList<Category> &categories, const QSet<QString> &pinned)
{
    if (pinned.isEmpty())
        return categories;
    QList<Category> first;
    QList<Category> rest;
    for (const Category &c : categories)
        (pinned.contains(c.categoryId) ? first : rest).append(c);
    if (first.isEmpty() || rest.isEmpty())
        return categories;
    return first + rest;
}

QStringList mergeVisibleCategoryReorder(const QList<Category> &base, const QSet<QString> &pinned,
                                        const QStringList &visibleOrder)
{
    QStringList out;
    out.reserve(base.size());
    qsizetype cursor = 0;
    for (const Category &c : base) {
        // With base A B C D, B pinned and visible order D A C, the result is D B A C. Once the
        // visible ids run out, the remaining places keep their base id.
        if (pinned.contains(c.categoryId) || cursor >= visibleOrder.size())
            out.append(c.categoryId);
        else
            out.append(visibleOrder.at(cursor++));
    }
    return out;
}

QStringList reorderDisplayedCategories(const QList<Category> &displayed, const QList<Category> &base,
                                       const QSet<QString> &pinned, int from, int to)
{
    if (from < 0 || from >= displayed.size() || to < 0 || to >= displayed.size())
        return {};
    QList<Category> moved = displayed;
    const Category row = moved.takeAt(from);
    // The index counts the list without the row: P A B C with from 1 and to 3 becomes P B C A.
    moved.insert(to, row);
    QStringList visible;
    for (const Category &c : moved)
        if (!pinned.contains(c.categoryId))
            visible.append(c.categoryId);
    return mergeVisibleCategoryReorder(base, pinned, visible);
}

int addAdultCategoryIds(const QList<Category> &categories, QSet<QString> &hidden)
{
    int added = 0;
    for (const Category &c : categories) {
        if (hidden.contains(c.categoryId) || !isAdultCategoryName(c.categoryName))
            continue;
        hidden.insert(c.categoryId);
        ++added;
    }
    return added;
}

} // namespace tavoro
