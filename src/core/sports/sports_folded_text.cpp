/*
 * Folds names into keys that ignore accents and derives a fighter's search text and side word from
 * the same key, so that both compare alike. The space at each end of the search text lets a word
 * with a space on both sides be found at its start and end too.
 */
#include "sports_folded_text.h"

#include "core/models/title_normalization.h"

#include <QHash>

namespace tavoro {

namespace {

const QHash<QChar, QChar> &accentTable()
{
    static const QHash<QChar, QChar> table = [] {
        const std::pair<char, const char *> rows[] = {
            {'a', "áàâäãåą"}, {'e', "éèêëěę"}, {'i', "íìîïı"}, {'o', "óòôöõøő"}, {'u', "úùûüůű"}, {'y', "ýÿ"},  {'n', "ñńň"},
            {'c', "çčć"},     {'s', "šśş"},    {'z', "žźż"},   {'r', "ř"},       {'l', "ł"},       {'d', "đď"}, {'t', "ť"},
            {'g', "ğ"},
        };
        QHash<QChar, QChar> out;
        for (const auto &[plain, accented] : rows)
            for (const QChar c : QString::fromUtf8(accented))
                out.insert(c, QLatin1Char(plain));
        return out;
    }();
    return table;
}

} // namespace

QString sportsFoldedKey(const QString &text)
{
    // Lower-casing comes first because the table holds lower-case letters only.
    QString lower = text.toLower();
    for (QChar &c : lower)
        if (const auto it = accentTable().constFind(c); it != accentTable().constEnd())
            c = *it;
    return normalizeForComparison(lower);
}

QString ufcSearchableText(const QString &text)
{
    return u' ' + sportsFoldedKey(text) + u' ';
}

QString ufcFighterKey(const QString &name, const QString &shortName)
{
    const QString key = sportsFoldedKey(shortName.trimmed().isEmpty() ? name : shortName);
    // The key "jon jones" gives "jones"; a key of one word is returned whole.
    const qsizetype space = key.lastIndexOf(u' ');
    return space < 0 ? key : key.mid(space + 1);
}

} // namespace tavoro
