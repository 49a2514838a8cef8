/*
 * Matches table names to fixture sides by reducing both to one key: normalize, strip legal-form
 * words, then fold. Callers compare the keys from standingsClubsOnAir with standingsClubKey of a
 * table name.
 */
#include "sports_standings_column.h"

#include "core/models/letter_folding.h"
#include "core/models/title_normalization.h"

#include <QRegularExpression>

namespace tavoro {

QString stripClubLegalTokens(const QString &comparisonText)
{
    // Lowercase patterns, so the text must already be normalized. The required space keeps a name
    // that is just "fc" whole.
    static const QRegularExpression leading(QStringLiteral("^(fc|cf|ac|as|sc|ud|rc|cd|ca|ec|se|sad|afc)\\s+"));
    static const QRegularExpression trailing(QStringLiteral("\\s+(fc|cf|ac|as|sc|ud|rc|cd|ca|ec|se|sad|afc)$"));
    QString text = comparisonText;
    for (;;) {
        QString next = text;
        if (const QRegularExpressionMatch m = leading.match(next); m.hasMatch())
            next.remove(m.capturedStart(), m.capturedLength());
        if (const QRegularExpressionMatch m = trailing.match(next); m.hasMatch())
            next.remove(m.capturedStart(), m.capturedLength());
        next = next.trimmed();
        // Passes shorten the text until one changes nothing: "ac sc milan", "sc milan", "milan".
        if (next == text)
            return text;
        text = next;
    }
}

QString standingsClubKey(const QString &name)
{
    return foldedTitleKey(stripClubLegalTokens(normalizeForComparison(name)));
}

QSet<QString> standingsClubsOnAir(const QList<SportsFixture> &fixtures, const QDateTime &now)
{
    const QDateTime utc = now.toUTC();
    QSet<QString> out;
    for (const SportsFixture &f : fixtures) {
        // Kick-off counts as on air, the end does not.
        if (utc < f.kickoff || !(utc < f.end()))
            continue;
        out.insert(standingsClubKey(f.home));
        out.insert(standingsClubKey(f.away));
    }
    return out;
}

QString signedGoalDifference(int difference)
{
    return difference >= 1 ? QStringLiteral("+") + QString::number(difference) : QString::number(difference);
}

} // namespace tavoro
