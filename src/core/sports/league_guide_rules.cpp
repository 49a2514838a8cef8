/*
 * Decides whether the text of a programme-guide slot announces a given fixture, by a rule per
 * sport that leagueGuideRule hands out. excludedWordsFor gives the words that refuse a slot for a
 * fixture, and slotVerdict takes such a list with the slot's text and returns at the first test
 * that settles it, refusals before evidence. Texts must be padded with a space at both ends,
 * because words are sought as " word ". Cricket adds its own reading window and a check for slots
 * that name no side; football falls to footballGuideRule.
 */
#include "league_guide_rules.h"

#include "competition_channel_index.h"
#include "core/models/title_normalization.h"

#include <QRegularExpression>

namespace tavoro {

namespace {

// In seconds: a match over 20 hours counts as multi-day, a day's play is taken as 9 hours and the
// next begins 24 hours after the last. Reading starts 10 minutes after a day's start and covers an
// hour.
constexpr qint64 kCricketMultiDaySecs = 72000;
constexpr qint64 kCricketPlayingDaySecs = 32400;
constexpr qint64 kCricketDaySecs = 86400;
constexpr qint64 kCricketReadFromDayStartSecs = 600;
constexpr qint64 kCricketReadSecs = 3600;

// The opening every rule shares: nothing to read, or a word that marks another programme.
bool leagueOpensElsewhere(const QString &padded, const QStringList &excluded)
{
    return padded.trimmed().isEmpty() || guideTextHasAnyWord(padded, excluded);
}

bool leagueSideCounts(const QString &padded, const QString &name, const QString &shortName)
{
    return textNamesTeam(padded, name) || guideNamesNickname(padded, shortName);
}

// UTF-8 matters for "résumé" in the Formula 1 list, which a Latin-1 reading would garble.
QStringList leagueWordList(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out.append(QString::fromUtf8(w));
    return out;
}

QString tennisFamilyName(const QString &name)
{
    const QStringList parts = name.trimmed().split(u' ', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.back();
}

bool tennisNamesTournament(const QString &padded, const QString &competition)
{
    // Words found in many tournaments prove nothing about one of them. For "Paris Masters" just
    // "paris" is left to look for; for "ATP Tour" nothing is, and the answer is false.
    static const QSet<QString> kCommon = {
        QStringLiteral("masters"), QStringLiteral("open"),         QStringLiteral("tour"),          QStringLiteral("tennis"),
        QStringLiteral("championships"), QStringLiteral("rolex"),  QStringLiteral("nitto"),         QStringLiteral("bybit"),
        QStringLiteral("mens"),    QStringLiteral("singles"),      QStringLiteral("internationaux"), QStringLiteral("international"),
        QStringLiteral("trophy"),  QStringLiteral("presented"),
    };
    for (const QString &word : normalizeForComparison(competition).split(u' ', Qt::SkipEmptyParts)) {
        // A four-digit year passes the length test, so numbers are ruled out apart.
        bool isNumber = false;
        word.toLongLong(&isNumber);
        if (word.size() < 4 || isNumber || kCommon.contains(word))
            continue;
        if (padded.contains(u' ' + word + u' '))
            return true;
    }
    return false;
}

const QHash<QString, QStringList> &cricketCodes()
{
    // Keys must be spelt as normalizeForComparison returns them, or the lookup misses. Codes such
    // as "win" and "ban" are ordinary words too, so cricketPairsCodes takes them just as a pair
    // around "v" or "vs".
    static const QHash<QString, QStringList> codes = {
        {QStringLiteral("india"), {QStringLiteral("ind")}},
        {QStringLiteral("australia"), {QStringLiteral("aus")}},
        {QStringLiteral("england"), {QStringLiteral("eng")}},
        {QStringLiteral("south africa"), {QStringLiteral("rsa"), QStringLiteral("sa")}},
        {QStringLiteral("new zealand"), {QStringLiteral("nz"), QStringLiteral("nzl")}},
        {QStringLiteral("pakistan"), {QStringLiteral("pak")}},
        {QStringLiteral("sri lanka"), {QStringLiteral("sl"), QStringLiteral("sri")}},
        {QStringLiteral("west indies"), {QStringLiteral("wi"), QStringLiteral("win")}},
        {QStringLiteral("bangladesh"), {QStringLiteral("ban")}},
        {QStringLiteral("afghanistan"), {QStringLiteral("afg")}},
        {QStringLiteral("zimbabwe"), {QStringLiteral("zim")}},
        {QStringLiteral("ireland"), {QStringLiteral("ire")}},
    };
    return codes;
}

} // namespace

bool guideNamesNickname(const QString &paddedText, const QString &shortName)
{
    return !shortName.trimmed().isEmpty() && textNamesTeam(paddedText, shortName);
}

bool cricketPairsCodes(const QString &paddedText, const QString &home, const QString &away)
{
    const auto homeCodes = cricketCodes().constFind(normalizeForComparison(home));
    const auto awayCodes = cricketCodes().constFind(normalizeForComparison(away));
    if (homeCodes == cricketCodes().constEnd() || awayCodes == cricketCodes().constEnd())
        return false;
    // India against South Africa tries "ind" with "rsa" and "sa", in both orders and with both
    // joints: eight texts, " sa v ind " among them. A team absent from the table has already ended
    // the search.
    for (const QString &a : *homeCodes)
        for (const QString &b : *awayCodes)
            for (const auto &[first, second] : {std::pair{a, b}, std::pair{b, a}})
                for (const char *joint : {" v ", " vs "})
                    if (paddedText.contains(u' ' + first + QLatin1String(joint) + second + u' '))
                        return true;
    return false;
}

// ---- team leagues

TeamLeagueGuideRule::TeamLeagueGuideRule(QString id, qint64 minSlotSecs, QStringList excludedWords, QStringList leagueWords)
    : m_id(std::move(id)), m_minSlot(minSlotSecs), m_excluded(std::move(excludedWords)), m_leagueWords(std::move(leagueWords))
{
}

QStringList TeamLeagueGuideRule::excludedWordsFor(const SportsFixture &fixture) const
{
    return excludedWordsAround(m_excluded, fixture);
}

GuideVerdict TeamLeagueGuideRule::slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                                              const QStringList &, bool feedChannel) const
{
    // Refusal comes first, so a replay or highlights programme naming both teams is not announced.
    if (leagueOpensElsewhere(paddedText, excluded))
        return GuideVerdict::elsewhere;
    if (textNamesTeam(paddedText, fixture.home) && textNamesTeam(paddedText, fixture.away))
        return GuideVerdict::announced;
    if (!leagueSideCounts(paddedText, fixture.home, fixture.homeShort) || !leagueSideCounts(paddedText, fixture.away, fixture.awayShort))
        return GuideVerdict::elsewhere;
    // Nicknames alone are weak: "Comets v Hawks" is announced on a feed channel or beside one of
    // the league's words, and is elsewhere otherwise. Two full names passed above without this
    // support.
    if (feedChannel || guideTextHasAnyWord(paddedText, m_leagueWords))
        return GuideVerdict::announced;
    return GuideVerdict::elsewhere;
}

// ---- tennis

QStringList TennisGuideRule::excludedWordsFor(const SportsFixture &fixture) const
{
    static const QStringList kWords = leagueWordList({"highlights", "replay", "rediffusion", "classic", "classics", "rewind", "preview",
                                             "interview", "magazine", "wta", "doubles", "double"});
    return excludedWordsAround(kWords, fixture);
}

GuideVerdict TennisGuideRule::slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                                          const QStringList &otherTeams, bool feedChannel) const
{
    static const QStringList kTennisWords = leagueWordList({" atp ", " tennis ", " masters "});
    if (leagueOpensElsewhere(paddedText, excluded))
        return GuideVerdict::elsewhere;
    if (textNamesTeam(paddedText, fixture.home) && textNamesTeam(paddedText, fixture.away))
        return GuideVerdict::announced;
    const bool home = leagueSideCounts(paddedText, fixture.home, fixture.homeShort);
    const bool away = leagueSideCounts(paddedText, fixture.away, fixture.awayShort);
    const bool tennis = guideTextHasAnyWord(paddedText, kTennisWords);
    if (home && away)
        return feedChannel || tennis ? GuideVerdict::announced : GuideVerdict::elsewhere;
    // Runs when neither player is named: the last name of another fixture's player in the text
    // then shows that the slot is about a different match.
    if (!home && !away)
        for (const QString &other : otherTeams)
            if (guideNamesNickname(paddedText, tennisFamilyName(other)))
                return GuideVerdict::elsewhere;
    // With a "Paris Masters" fixture, " tennis paris " is named while " tennis " alone is
    // elsewhere. This is weaker than announced, as the tournament does not tell which match is on.
    if (tennis && tennisNamesTournament(paddedText, fixture.competition))
        return GuideVerdict::named;
    return GuideVerdict::elsewhere;
}

// ---- Formula 1

QStringList Formula1GuideRule::excludedWordsFor(const SportsFixture &fixture) const
{
    // Besides other racing series, the list refuses skating and cycling in several languages, as
    // those sports hold a "grand prix" too and could pass the session words of slotVerdict.
    static const QStringList kWords = leagueWordList({"academy",  "f2",        "f3",          "formula 2",   "formula 3", "formule 2",
                                             "formule 3", "formula e", "e prix",      "motogp",      "moto2",     "moto3",
                                             "indycar",  "nascar",    "highlights",  "hl",          "résumé",    "replay",
                                             "rediffusion", "classic", "classics",   "rewind",      "show",      "paddock",
                                             "preview",  "debrief",   "magazine",    "patinage",    "patinaj",   "patinaje",
                                             "pattinaggio", "eiskunstlauf", "skating", "cyclisme",  "cycling"});
    return excludedWordsAround(kWords, fixture);
}

// The fixture is ignored: a verdict tells that the text is about the series, not which race it
// belongs to.
GuideVerdict Formula1GuideRule::slotVerdict(const QString &paddedText, const SportsFixture &, const QStringList &excluded,
                                            const QStringList &, bool feedChannel) const
{
    static const QStringList kSeries = leagueWordList({" formula 1 ", " formule 1 ", " formel 1 ", " formula one ", " f1 "});
    static const QStringList kSessions = leagueWordList({" grand prix ", " gp ", " essais libres ", " free practice ", " practice ",
                                                " qualifying ", " qualifications ", " sprint "});
    if (leagueOpensElsewhere(paddedText, excluded))
        return GuideVerdict::elsewhere;
    if (guideTextHasAnyWord(paddedText, kSeries))
        return GuideVerdict::announced;
    // "Qualifying" and "sprint" occur in many sports, so session words count on a feed channel
    // alone.
    if (feedChannel && guideTextHasAnyWord(paddedText, kSessions))
        return GuideVerdict::announced;
    return GuideVerdict::elsewhere;
}

// ---- cricket

std::optional<GuideReadWindow> CricketGuideRule::readWindow(const SportsFixture &fixture, const QDateTime &now) const
{
    const QDateTime end = fixture.end();
    if (!(now < end))
        return std::nullopt;
    QDateTime dayStart = fixture.kickoff;
    if (fixture.kickoff.secsTo(end) > kCricketMultiDaySecs) {
        // Moves to the day whose play is not yet over. With a start at 10:00 and now at 20:00 the
        // same day, 19:00 has passed, so dayStart becomes 10:00 the next day. Each turn adds 24
        // hours while now stays fixed, so the loop ends.
        while (!(now < dayStart.addSecs(kCricketPlayingDaySecs)))
            dayStart = dayStart.addSecs(kCricketDaySecs);
        if (!(dayStart < end))
            return std::nullopt;
    }
    // For a day starting at 10:00 the window is 10:10 to 11:10 when asked earlier, and 12:00 to
    // 13:00 when asked at 12:00.
    QDateTime start = dayStart.addSecs(kCricketReadFromDayStartSecs);
    if (now > start)
        start = now;
    return GuideReadWindow{start.toUTC(), start.addSecs(kCricketReadSecs).toUTC()};
}

QStringList CricketGuideRule::excludedWordsFor(const SportsFixture &fixture) const
{
    static const QStringList kWords = leagueWordList({"women", "womens", "wbbl", "wpl", "legends", "champs", "masters", "u19",
                                             "highlights", "hl", "replay", "classic", "classics", "rewind", "rugby", "football",
                                             "soccer", "hockey", "netball", "kabaddi", "tennis", "basketball"});
    return excludedWordsAround(kWords, fixture);
}

GuideVerdict CricketGuideRule::slotVerdict(const QString &paddedText, const SportsFixture &fixture, const QStringList &excluded,
                                           const QStringList &otherTeams, bool feedChannel) const
{
    static const QStringList kCricketWords = leagueWordList({" cricket ", " cric ", " t20 ", " t20i ", " odi "});
    if (leagueOpensElsewhere(paddedText, excluded))
        return GuideVerdict::elsewhere;
    const bool paired = cricketPairsCodes(paddedText, fixture.home, fixture.away);
    // Away from a feed channel the text has to show that it is cricket: by a cricket word, the
    // competition's name, or "cri" together with a pair of team codes, "cri" alone being too
    // little.
    if (!feedChannel && !guideTextHasAnyWord(paddedText, kCricketWords) && !(paired && paddedText.contains(QLatin1String(" cri "))) &&
        !guideNamesCompetition(paddedText, fixture.competition))
        return GuideVerdict::elsewhere;
    const bool home = textNamesTeam(paddedText, fixture.home);
    const bool away = textNamesTeam(paddedText, fixture.away);
    if ((home && away) || paired)
        return GuideVerdict::announced;
    // The fixture's two sides together have been ruled out by now, so a "v" or "vs" is read as
    // some other match: " india v nepal " is elsewhere even when India plays in the fixture.
    if (paddedText.contains(QLatin1String(" v ")) || paddedText.contains(QLatin1String(" vs ")))
        return GuideVerdict::elsewhere;
    for (const QString &other : otherTeams)
        if (textNamesTeam(paddedText, other))
            return GuideVerdict::elsewhere;
    // One side without an opponent is a hint at the fixture; no side at all, as in " live cricket
    // ", leaves just the sport.
    return home || away ? GuideVerdict::named : GuideVerdict::sport;
}

bool CricketGuideRule::airsEventUnnamed(const QString &paddedText, qint64 slotSecs, const SportsFixture &fixture) const
{
    // The first format word in the fixture's detail decides; without one the answer is false. The
    // capture is lower-cased before comparing, since the match ignores case.
    static const QRegularExpression kFormat(QStringLiteral("\\b(t20i?|odi|test)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kFormat.match(fixture.detail);
    if (!m.hasMatch())
        return false;
    const QString format = m.captured(1).toLower();
    QStringList formatWords;
    if (format == QLatin1String("odi"))
        formatWords = leagueWordList({" odi ", " odis ", " one day international "});
    else if (format == QLatin1String("test"))
        formatWords = leagueWordList({" test "});
    else
        formatWords = leagueWordList({" t20 ", " t20i ", " t20is ", " twenty20 "});
    if (!guideTextHasAnyWord(paddedText, formatWords))
        return false;
    // Capped at a day's play, so a Test of several days is measured against 9 hours and not its
    // full length.
    const qint64 length = std::min(fixture.kickoff.secsTo(fixture.end()), kCricketPlayingDaySecs);
    // Three quarters in whole numbers, with no division to round: 9 hours are 32400 seconds, so
    // the slot needs at least 24300, which is 6 hours 45 minutes.
    return 4 * slotSecs >= 3 * length;
}

// ---- the rules by sport

std::shared_ptr<const SportsGuideRule> leagueGuideRule(SportKind sport)
{
    // Built once on the first call, whatever sport is asked, and then shared as const objects. The
    // number is the minimum slot in seconds: 6300 is 1 hour 45 minutes.
    static const auto nba = std::make_shared<const TeamLeagueGuideRule>(
        QStringLiteral("nba"), 6300,
        leagueWordList({"wnba", "women", "womens", "g league", "summer league", "college", "ncaa", "highlights", "hl", "replay", "classic",
               "classics", "rewind", "pregame", "postgame", "nfl", "nhl", "mlb", "hockey", "baseball", "football"}),
        leagueWordList({" nba ", " basketball ", " basket ", " baloncesto ", " pallacanestro "}));
    static const auto nfl = std::make_shared<const TeamLeagueGuideRule>(
        QStringLiteral("nfl"), 9000,
        leagueWordList({"college", "ncaa", "cfl", "ufl", "highlights", "hl", "replay", "classic", "classics", "rewind", "pregame", "postgame",
               "countdown", "nba", "nhl", "mlb", "basketball", "baseball", "hockey"}),
        leagueWordList({" nfl ", " football ", " football americain ", " american football "}));
    static const auto nhl = std::make_shared<const TeamLeagueGuideRule>(
        QStringLiteral("nhl"), 6300,
        leagueWordList({"pwhl", "women", "womens", "ahl", "ohl", "college", "ncaa", "highlights", "hl", "replay", "classic", "classics",
               "rewind", "pregame", "postgame", "intermission", "nba", "nfl", "mlb", "basketball", "baseball", "football"}),
        leagueWordList({" nhl ", " hockey ", " lnh ", " eishockey ", " hockey sur glace "}));
    static const auto ufc = std::make_shared<const TeamLeagueGuideRule>(
        QStringLiteral("ufc"), 5400,
        leagueWordList({"highlights", "replay", "rediffusion", "classic", "classics", "rewind", "countdown", "embedded", "weigh", "pesee",
               "preview", "press conference", "pfl", "bellator", "boxing", "boxe"}),
        leagueWordList({" ufc ", " mma ", " fight night "}));
    static const auto tennis = std::make_shared<const TennisGuideRule>();
    static const auto formula1 = std::make_shared<const Formula1GuideRule>();
    static const auto cricket = std::make_shared<const CricketGuideRule>();
    switch (sport) {
    case SportKind::nba: return nba;
    case SportKind::nfl: return nfl;
    case SportKind::nhl: return nhl;
    case SportKind::ufc: return ufc;
    case SportKind::tennis: return tennis;
    case SportKind::formula1: return formula1;
    case SportKind::cricket: return cricket;
    // Leaves the switch for the football rule below. With no default case, a compiler can warn
    // when a new SportKind is not handled.
    case SportKind::football: break;
    }
    return footballGuideRule();
}

} // namespace tavoro
