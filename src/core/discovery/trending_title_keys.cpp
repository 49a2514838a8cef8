/*
 * Builds comparison keys in which differently written sequel numbers meet. Folding turns number
 * words and Roman numerals into digits, but only where the position shows a sequel number: after a
 * marker word or, for some numerals, at the end of the title. The forms function starts from the
 * folded key and goes the other way to Roman letters, so a lookup can try each spelling.
 */
#include "trending_title_keys.h"

#include "core/models/title_normalization.h"

#include <QHash>
#include <QSet>
#include <QStringView>

namespace tavoro {

namespace {

// Words after which a number is a sequel number ("part two", "chapitre 3").
const QSet<QString> &sequelMarkers()
{
    static const QSet<QString> markers{"part", "partie", "chapter", "chapitre", "vol", "volume", "episode",
                                       "book", "livre", "act", "saison", "season"};
    return markers;
}

} // namespace

QString foldSequelNumbers(const QString &key)
{
    // The lookup is exact, and the entries are lower case without accents, so the key has to be
    // normalised before it comes here.
    static const QHash<QString, QString> numbers{
        {"one", "1"},    {"two", "2"},    {"three", "3"},  {"four", "4"},    {"five", "5"},   {"six", "6"},
        {"seven", "7"},  {"eight", "8"},  {"nine", "9"},   {"ten", "10"},    {"un", "1"},     {"une", "1"},
        {"deux", "2"},   {"trois", "3"},  {"quatre", "4"}, {"cinq", "5"},    {"i", "1"},      {"ii", "2"},
        {"iii", "3"},    {"iv", "4"},     {"v", "5"},      {"vi", "6"},      {"vii", "7"},    {"viii", "8"},
        {"ix", "9"},     {"x", "10"},     {"xi", "11"},    {"xii", "12"},    {"first", "1"},  {"second", "2"},
        {"third", "3"},  {"premier", "1"}, {"premiere", "1"}, {"deuxieme", "2"}, {"troisieme", "3"}};
    // a Roman numeral ending a longer title is a sequel number too ("rocky ii")
    static const QSet<QString> trailingRomans{"ii", "iii", "iv", "vi", "vii", "viii", "ix", "xi", "xii"};
    // walk the words as views; a new text is made only when something folds
    QString out;
    // `copied` is the end of the part of key already written to `out`. For "dune part two", the
    // word at 10..13 folds, "dune part " and "2" are written, and `copied` becomes 13.
    qsizetype copied = 0;
    QStringView previous;
    qsizetype start = 0;
    while (start < key.size()) {
        qsizetype end = key.indexOf(QLatin1Char(' '), start);
        if (end < 0)
            end = key.size();
        const QStringView word = QStringView(key).mid(start, end - start);
        // The first word never folds, having nothing before it: "two part" stays as it is.
        if (!previous.isEmpty() && !word.isEmpty()) {
            const auto number = numbers.constFind(word.toString());
            if (number != numbers.constEnd()) {
                const bool afterMarker = sequelMarkers().contains(previous.toString());
                const bool trailingRoman = end == key.size() && trailingRomans.contains(word.toString());
                if (afterMarker || trailingRoman) {
                    out += QStringView(key).mid(copied, start - copied);
                    out += *number;
                    copied = end;
                }
            }
        }
        // Empty words from doubled spaces do not replace `previous`, so a marker still counts
        // across them.
        if (!word.isEmpty())
            previous = word;
        start = end + 1;
    }
    // A fold needs an earlier word and so ends past 0, which makes 0 a sure sign that nothing was
    // folded.
    if (copied == 0)
        return key;
    out += QStringView(key).mid(copied);
    return out;
}

QStringList sequelKeyForms(const QString &key)
{
    // "dune part two" gives three forms: itself, "dune part 2" and "dune part ii". "dune part ii"
    // gives two, since its Roman form is already in the list.
    QStringList forms{key};
    const QString digits = foldSequelNumbers(key);
    if (digits != key)
        forms.append(digits);
    // catalogues also write the number in Roman letters ("dune part ii")
    static const QHash<QString, QString> romans{{"2", "ii"}, {"3", "iii"}, {"4", "iv"}, {"5", "v"},   {"6", "vi"},
                                                {"7", "vii"}, {"8", "viii"}, {"9", "ix"}, {"10", "x"}, {"11", "xi"},
                                                {"12", "xii"}};
    QStringList words = digits.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool changed = false;
    // Starting at 1 leaves a title that is only a number, such as "12", alone. A last word needs
    // no marker: "rocky 2" also gives "rocky ii".
    for (qsizetype i = 1; i < words.size(); ++i) {
        const auto roman = romans.constFind(words[i]);
        if (roman != romans.constEnd() && (sequelMarkers().contains(words[i - 1]) || i == words.size() - 1)) {
            words[i] = *roman;
            changed = true;
        }
    }
    if (changed && !forms.contains(words.join(QLatin1Char(' '))))
        forms.append(words.join(QLatin1Char(' ')));
    return forms;
}

QString trendingTitleKey(const QString &title)
{
    // Normalising comes first because the folding tables match whole normalised words only.
    return foldSequelNumbers(normalizeForComparison(title));
}

} // namespace tavoro
