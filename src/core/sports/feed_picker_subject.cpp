/*
 * Builds the picker header's texts from one fixture and the caller's optional overrides. The
 * replay flag and the current time choose between three wordings of the detail line; the sides and
 * crests are copied as they are, even when only one side is named.
 */
#include "feed_picker_subject.h"

#include "app_localizations.h"
#include "match_day_labels.h"

#include <QStringList>

namespace tavoro {

FeedPickerSubject sportsFeedPickerSubject(const AppLocalizations &messages, const DisplayContext &context, const SportsFixture &fixture,
                                          const QDateTime &now, const std::optional<QString> &title,
                                          const std::optional<QString> &detail, bool replay)
{
    FeedPickerSubject s;
    const QString time = matchKickoffTime(context, fixture.kickoff);
    // replay is tested first, so a replay opened while its fixture's time window is still running
    // gets the replay wording and a false live flag.
    s.live = !replay && fixture.isLiveAt(now);
    QStringList parts;
    if (replay)
        parts << messages.sportsHubReplay() << pastMatchDayLabel(messages, context, fixture.kickoff, now) << time;
    else if (s.live)
        parts << messages.sportsOnAir() << messages.sportsHubSince(time);
    else
        parts << matchDayLabel(messages, context, fixture.kickoff, now) << time;
    // A detail of nothing but spaces counts as absent and gives way to the competition; if that is
    // blank too, the line ends after the time.
    const QString extra = (detail && !detail->trimmed().isEmpty() ? *detail : fixture.competition).trimmed();
    if (!extra.isEmpty())
        parts << extra;
    s.detail = parts.join(QStringLiteral(" · "));
    if (title && !title->isEmpty())
        s.title = *title;
    else if (!fixture.home.isEmpty() && !fixture.away.isEmpty())
        s.title = fixture.home + QStringLiteral(" – ") + fixture.away;
    else
        s.title = fixture.competition.trimmed();
    s.home = fixture.home;
    s.away = fixture.away;
    s.homeCrest = fixture.homeCrest;
    s.awayCrest = fixture.awayCrest;
    return s;
}

} // namespace tavoro
