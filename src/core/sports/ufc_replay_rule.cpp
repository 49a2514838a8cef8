/*
 * Grades a catch-up programme as confirmed, possible or excluded for one past UFC card. Evidence
 * is tried from the strongest to the weakest: refused words, then an event number, then the guide
 * rule's own reading, then the title alone. The first test that can decide returns, so the order
 * of the tests is part of the rule.
 */
#include "ufc_replay_rule.h"

#include "league_guide_rules.h"
#include "sports_folded_text.h"

#include <QRegularExpression>

namespace tavoro {

namespace {

// The words bring their own spaces, so a substring search finds whole words: " ares " is not found
// in " cares ".
bool ufcHasWord(const QString &padded, const QStringList &words)
{
    for (const QString &w : words)
        if (padded.contains(w))
            return true;
    return false;
}

QStringList ufcWordList(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

bool ufcNamesCardFighter(const QString &title, const SportsFixture &fixture)
{
    const QString searchable = ufcSearchableText(title);
    QStringList keys = {ufcFighterKey(fixture.home, fixture.homeShort), ufcFighterKey(fixture.away, fixture.awayShort)};
    for (const QString &fighter : fixture.fighters)
        keys.append(ufcFighterKey(fighter, QString()));
    // An empty key is skipped, since it would turn into a search for two spaces.
    for (const QString &key : keys)
        if (!key.isEmpty() && searchable.contains(u' ' + key + u' '))
            return true;
    return false;
}

} // namespace

std::optional<int> ufcEventNumber(const QString &paddedText)
{
    static const QRegularExpression kCardNumber(QStringLiteral(" ufc (\\d{3}) "));
    const QRegularExpressionMatch m = kCardNumber.match(paddedText);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

SportsReplayVerdict UfcReplayRule::judge(const SportsFixture &fixture, const CatchupProgramme &programme) const
{
    static const QStringList kReplayWords = ufcWordList({" rediffusion ", " resume ", " résumé ", " best of ", " magazine ",
                                                    " documentaire ", " documentary ", " reportage "});
    static const QStringList kOtherShows = ufcWordList({" pesée ", " pesées ", " ksw ", " cage warriors ", " one championship ",
                                                   " oktagon ", " rizin ", " ares "});
    static const QStringList kUfcWords = ufcWordList({" ufc ", " mma ", " arts martiaux mixtes "});
    static const QStringList kFightNight = ufcWordList({" fight night ", " ufn ", " ufc fn "});
    static const QRegularExpression kMatchup(QStringLiteral(" (vs|v|contre|at) "));

    const std::shared_ptr<const SportsGuideRule> guide = leagueGuideRule(SportKind::ufc);
    const QString title = paddedGuideText(programme.title);
    if (ufcHasWord(title, guide->excludedWordsFor(fixture)) || ufcHasWord(title, kReplayWords) || ufcHasWord(title, kOtherShows))
        return SportsReplayVerdict::excluded;
    const QString full = paddedGuideText(programme.title + u' ' + programme.description.value_or(QString()));
    const QString event = paddedGuideText(fixture.eventName);
    // The title's number wins over the description's: a "UFC 301" programme whose description
    // recalls UFC 300 is still read as 301.
    std::optional<int> number = ufcEventNumber(title);
    if (!number)
        number = ufcEventNumber(full);
    // A number decides both ways. With 301 in the programme, an event named "UFC 301" is
    // confirmed; one with another number or none is excluded, as an empty optional does not equal
    // 301.
    if (number && !fixture.eventName.trimmed().isEmpty())
        return ufcEventNumber(event) == number ? SportsReplayVerdict::confirmed : SportsReplayVerdict::excluded;
    if (guide->slotVerdict(full, fixture, {}, {}, true) == GuideVerdict::announced)
        return SportsReplayVerdict::confirmed;
    const bool fightNight = ufcHasWord(title, kFightNight);
    if (!fightNight && !ufcHasWord(title, kUfcWords))
        return SportsReplayVerdict::excluded;
    // A title that announces a bout must name a fighter of this card, otherwise it is taken for
    // another card's bout.
    if (kMatchup.match(title).hasMatch() && !ufcNamesCardFighter(programme.title, fixture))
        return SportsReplayVerdict::excluded;
    // A plain UFC title, or a fixture without an event name, leaves nothing to compare, so the
    // programme stays a candidate only.
    if (!fightNight || fixture.eventName.trimmed().isEmpty())
        return SportsReplayVerdict::possible;
    return ufcHasWord(event, kFightNight) ? SportsReplayVerdict::confirmed : SportsReplayVerdict::excluded;
}

} // namespace tavoro
