/*
 * Turns guide text into verdicts on whether a channel shows a fixture. Raw text is first
 * normalised and padded with spaces, so that plain substring searches match whole words. A slot's
 * verdict comes from the sport's rule, then is corrected for excluded words and slot length; a
 * channel's verdict is the strongest among its slots in the read window. A separate search looks
 * up to 12 h around that window for guides with shifted times. SportsGuide only groups programmes
 * by channel and judges nothing.
 */
#include "sports_guide_rule.h"

#include "competition_channel_index.h"
#include "core/models/title_normalization.h"

#include <QSet>

namespace tavoro {

namespace {

constexpr qint64 kReadFromKickoffSecs = 600;
constexpr qint64 kReadLengthSecs = 3600;
// Equals SportsGuideFilter::kShiftedReachMs, in seconds. Raising this one alone would search hours
// whose programmes the filter has not kept.
constexpr qint64 kShiftedReachSecs = 43200;

// A rule's own verdict with the excluded words applied by the frame.
GuideVerdict verdictOf(const SportsGuideRule &rule, const QString &text, const SportsFixture &fixture, const QStringList &excluded,
                       const QStringList &otherTeams, bool feedChannel)
{
    // The rule gets an empty word list and the exclusion follows below, so it holds for every
    // sport whatever its rule does with the list.
    const GuideVerdict v = rule.slotVerdict(text, fixture, {}, otherTeams, feedChannel);
    if (v != GuideVerdict::elsewhere && guideTextHasAnyWord(text, excluded))
        return GuideVerdict::elsewhere;
    return v;
}

// Strict at both ends: a programme that stops exactly when the window starts is outside it.
bool overlaps(const XmltvProgramme &p, const QDateTime &start, const QDateTime &end)
{
    return p.start < end && start < p.stop;
}

} // namespace

// With kick-off at 20:00 and now at 19:00 the window is 20:10 to 21:10; at 20:40 it is 20:40 to
// 21:40. It keeps its full hour even when that runs past the fixture's end. At the very moment of
// the end there is no window any more.
std::optional<GuideReadWindow> SportsGuideRule::readWindow(const SportsFixture &fixture, const QDateTime &now) const
{
    const QDateTime end = fixture.end();
    if (!(now < end))
        return std::nullopt;
    QDateTime start = fixture.kickoff.addSecs(kReadFromKickoffSecs);
    if (now > start)
        start = now;
    return GuideReadWindow{start.toUTC(), start.addSecs(kReadLengthSecs).toUTC()};
}

QStringList FootballGuideRule::excludedWordsFor(const SportsFixture &fixture) const
{
    static const QStringList words = {
        QStringLiteral("women"),      QStringLiteral("womens"),    QStringLiteral("féminine"),  QStringLiteral("féminines"),
        QStringLiteral("feminine"),   QStringLiteral("frauen"),    QStringLiteral("femenino"),  QStringLiteral("femminile"),
        QStringLiteral("wsl"),        QStringLiteral("u17"),       QStringLiteral("u18"),       QStringLiteral("u19"),
        QStringLiteral("u20"),        QStringLiteral("u21"),       QStringLiteral("u23"),       QStringLiteral("youth"),
        QStringLiteral("primavera"),  QStringLiteral("highlights"), QStringLiteral("hl"),       QStringLiteral("résumé"),
        QStringLiteral("résumés"),    QStringLiteral("resumen"),   QStringLiteral("replay"),    QStringLiteral("rediffusion"),
        QStringLiteral("classic"),    QStringLiteral("classics"),  QStringLiteral("rewind"),    QStringLiteral("legends"),
        QStringLiteral("basket"),     QStringLiteral("basketball"), QStringLiteral("euroleague"), QStringLiteral("eurocup"),
        QStringLiteral("handball"),   QStringLiteral("rugby"),     QStringLiteral("hockey"),    QStringLiteral("futsal"),
        QStringLiteral("volley"),     QStringLiteral("volleyball"),
    };
    // A word from the fixture's own names must not count against it: when the normalised
    // competition reads "youth cup", "youth" leaves the list and slots naming it can still be
    // announced.
    return excludedWordsAround(words, fixture);
}

// Yields only announced or elsewhere, so a slot with football but without both team names counts
// as elsewhere. The other teams and the feed flag play no part.
GuideVerdict FootballGuideRule::slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                                            const QStringList &, bool) const
{
    // A slot without text counts as elsewhere, not unknown; unknown is left for channels with no
    // slot in the window.
    if (paddedText.trimmed().isEmpty())
        return GuideVerdict::elsewhere;
    // the team test first: most slots name neither team, and then no excluded word matters
    if (!textNamesTeam(paddedText, fixture.home) || !textNamesTeam(paddedText, fixture.away))
        return GuideVerdict::elsewhere;
    return guideTextHasAnyWord(paddedText, excluded) ? GuideVerdict::elsewhere : GuideVerdict::announced;
}

std::shared_ptr<const SportsGuideRule> footballGuideRule()
{
    // Created on the first call, which the language guards against concurrent callers. The rule
    // holds no data, so sharing one instance costs nothing.
    static const auto rule = std::make_shared<const FootballGuideRule>();
    return rule;
}

QString paddedGuideText(const QString &text)
{
    return u' ' + normalizeForComparison(text) + u' ';
}

// The padding on both sides lets the first and last word match as well: " replay " is found in " a
// b replay " but not in " replayed ".
bool guideTextHasAnyWord(const QString &paddedText, const QStringList &paddedWords)
{
    for (const QString &w : paddedWords)
        if (paddedText.contains(w))
            return true;
    return false;
}

// slotVerdictOf reads programme.text as it stands, so a programme built without this step would
// miss words at the ends of its text.
XmltvProgramme sportsGuideProgramme(const QString &channel, const QDateTime &start, const QDateTime &stop, const QString &text)
{
    return XmltvProgramme{channel, start, stop, paddedGuideText(text)};
}

QStringList excludedWordsAround(const QStringList &words, const SportsFixture &fixture)
{
    const QString own = paddedGuideText(fixture.competition + u' ' + fixture.home + u' ' + fixture.away);
    QStringList out;
    for (const QString &word : words) {
        // the same normal form as the texts the words are looked for in
        const QString padded = paddedGuideText(word);
        // A word that normalises to nothing would be a bare pair of spaces rather than a word, so
        // it is dropped here.
        if (padded.trimmed().isEmpty() || own.contains(padded))
            continue;
        out.append(padded);
    }
    return out;
}

QStringList otherTeamsOf(const SportsFixture &fixture, const QList<SportsFixture> &fixtures)
{
    QStringList out;
    // Seeded with the fixture's own teams and the empty name, so none of them gets into the list,
    // even when one of these teams also plays in another fixture. Names are compared exactly,
    // without normalising.
    QSet<QString> seen{fixture.home, fixture.away, QString()};
    for (const SportsFixture &f : fixtures)
        for (const QString &team : {f.home, f.away})
            if (!seen.contains(team)) {
                seen.insert(team);
                out.append(team);
            }
    return out;
}

GuideVerdict slotVerdictOf(const SportsGuideRule &rule, const XmltvProgramme &programme, const SportsFixture &fixture,
                           const QStringList &excluded, const QStringList &otherTeams, bool feedChannel)
{
    // Negative for a reversed slot, which then falls into the short branch.
    const qint64 slotSecs = programme.start.secsTo(programme.stop);
    if (slotSecs < rule.minSlotSecs()) {
        // a short slot that names the match is a preview or a recap, not the match
        return verdictOf(rule, programme.text, fixture, excluded, otherTeams, false) == GuideVerdict::sport ? GuideVerdict::sport
                                                                                                             : GuideVerdict::elsewhere;
    }
    // Full-length slots only. A rule that recognises its sport but no names may raise the verdict
    // to named, which confirms the channel, whereas sport alone does not.
    const GuideVerdict v = verdictOf(rule, programme.text, fixture, excluded, otherTeams, feedChannel);
    if (v == GuideVerdict::sport && rule.airsEventUnnamed(programme.text, slotSecs, fixture))
        return GuideVerdict::named;
    return v;
}

// Pass the programmes of a single channel, as their verdicts are pooled into one. Slots judged
// elsewhere and sport give sport; an empty list gives unknown.
GuideVerdict guideVerdict(const SportsGuideRule &rule, const QList<XmltvProgramme> &programmes, const SportsFixture &fixture,
                          const GuideReadWindow &window, bool feedChannel, const QStringList &otherTeams, const QStringList &excluded)
{
    // Unknown ranks last, so the first slot with any other verdict replaces it.
    GuideVerdict best = GuideVerdict::unknown;
    for (const XmltvProgramme &p : programmes) {
        if (!overlaps(p, window.start, window.end))
            continue;
        const GuideVerdict v = slotVerdictOf(rule, p, fixture, excluded, otherTeams, feedChannel);
        if (guideVerdictRanksBefore(v, best))
            best = v;
        // Nothing ranks before announced, so later slots cannot change the result.
        if (best == GuideVerdict::announced)
            break;
    }
    return best;
}

// For a window of 20:10 to 21:10 this searches 08:10 to 09:10 the next day. Slots that touch the
// window itself are left to guideVerdict, even when they reach beyond it.
bool announcesAtAnotherTime(const SportsGuideRule &rule, const QList<XmltvProgramme> &programmes, const SportsFixture &fixture,
                            const GuideReadWindow &window, bool feedChannel, const QStringList &excluded)
{
    const QDateTime wideStart = window.start.addSecs(-kShiftedReachSecs);
    const QDateTime wideEnd = window.end.addSecs(kShiftedReachSecs);
    for (const XmltvProgramme &p : programmes) {
        if (overlaps(p, window.start, window.end) || !overlaps(p, wideStart, wideEnd))
            continue;
        // Other teams are left out of the judgement and only announced counts, as in the filter's
        // own test for shifted slots.
        if (slotVerdictOf(rule, p, fixture, excluded, {}, feedChannel) == GuideVerdict::announced)
            return true;
    }
    return false;
}

// Channels are keyed exactly as the programmes spell them, so lookups need the same form as
// sportsGuideId. Programmes keep their input order within a channel, and duplicates stay.
SportsGuide SportsGuide::fromProgrammes(const QList<XmltvProgramme> &programmes)
{
    SportsGuide guide;
    for (const XmltvProgramme &p : programmes) {
        auto it = guide.m_programmes.find(p.channel);
        if (it == guide.m_programmes.end()) {
            guide.m_channels.append(p.channel);
            it = guide.m_programmes.insert(p.channel, {});
        }
        it->append(p);
    }
    return guide;
}

int SportsGuide::programmeCount() const
{
    int n = 0;
    for (const auto &list : m_programmes)
        n += int(list.size());
    return n;
}

} // namespace tavoro
