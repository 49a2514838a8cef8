/*
 * Answers the QML side's questions about sports artwork by passing each one to the core sports
 * functions and repacking the result as types QML reads: strings, colours and maps with fixed
 * keys. Missing values become empty strings or transparent colours, so a binding never has to
 * handle an absent optional. Asset names pass through sportsAssetUrl and outside addresses through
 * sportsImageSource, which decides what may reach an image. Apart from the fabric program's
 * address, the methods keep no state of their own.
 */
#include "sports_marks_bridge.h"

#include "core/sports/competition_keys.h"
#include "core/sports/formula1_team_identity.h"
#include "core/sports/sports_hub_model.h"
#include "core/sports/sports_hub_tint.h"
#include "core/sports/sports_marks.h"

#include <QFileInfo>
#include <QUrl>

namespace tavoro {

namespace {

// A sport name the wire format does not know counts as football, so the glyph, tint and own-league
// lookups always have a sport to work with.
SportKind sportOf(const QString &sport)
{
    return sportFromWire(sport).value_or(SportKind::football);
}

// fromRgba keeps the top byte as alpha, where QColor's plain QRgb constructor would make the
// colour opaque: 0x80FF0000 stays a half-transparent red.
QColor argb(quint32 c)
{
    return QColor::fromRgba(c);
}

} // namespace

// An empty asset stays empty instead of turning into the address of the bare folder, so callers
// can test the result for emptiness.
QString sportsAssetUrl(const QString &asset)
{
    return asset.isEmpty() ? QString() : QStringLiteral("qrc:/TavoroTV/Sports/") + asset;
}

QVariantMap SportsMarks::teamBadge(const QString &team)
{
    const Formula1TeamBadgeLook look = formula1TeamBadgeLook(team);
    // A team without identity still carries its letter, and both branches fill the same five keys.
    if (!look.identity)
        return {{"known", false}, {"logo", QString()}, {"colour", QColor(Qt::transparent)}, {"darkColour", QColor(Qt::transparent)},
                {"letter", look.letter}};
    return {{"known", true},
            {"logo", sportsAssetUrl(look.identity->logo)},
            {"colour", argb(look.identity->colour)},
            {"darkColour", argb(look.identity->darkColour)},
            {"letter", look.letter}};
}

QColor SportsMarks::teamColour(const QString &team)
{
    const auto identity = formula1TeamIdentity(team);
    return identity ? argb(identity->colour) : QColor(Qt::transparent);
}

bool SportsMarks::leagueHas(const QString &competition, const QString &emblem)
{
    return sportsHubLeagueMarkHas(competition, emblem);
}

QString SportsMarks::noteBeside(const QString &competition, const QString &note)
{
    return sportsHubLeagueMarkNoteBeside(competition, note).value_or(QString());
}

QVariantMap SportsMarks::leagueMark(const QString &competition, const QString &emblem, double size, bool wide)
{
    // The bundled emblem wins over the address handed in, and only here can the width differ from
    // the size, since it depends on the competition and on wide.
    if (const std::optional<QString> asset = bundledCompetitionEmblem(competition))
        return {{"asset", sportsAssetUrl(*asset)}, {"source", QString()}, {"width", sportsHubLeagueMarkWidth(competition, size, wide)},
                {"height", size}};
    const QString source = crestSource(emblem);
    // one of our own emblems handed in by address is inked like the others
    if (source.startsWith(QLatin1String("qrc:")))
        return {{"asset", source}, {"source", QString()}, {"width", size}, {"height", size}};
    // without an emblem the mark keeps the line's height and takes no room
    return {{"asset", QString()}, {"source", source}, {"width", source.isEmpty() ? 0.0 : size}, {"height", size}};
}

QVariantMap SportsMarks::sportGlyph(const QString &sport, double size)
{
    const SportsHubGlyph glyph = sportsHubSportGlyph(sportOf(sport), size);
    return {{"asset", sportsAssetUrl(glyph.asset)}, {"icon", glyph.icon}, {"width", glyph.width}, {"height", glyph.height}};
}

namespace {
// Handed out by reference so that setFabricProgram can replace the one value that fabricProgram
// reads, for the whole process.
QString &fabricProgramUrl()
{
    static QString url = QStringLiteral("qrc:/TavoroTV/Sports/shaders/sports_fabric.frag.qsb");
    return url;
}
} // namespace

QString SportsMarks::fabricProgram()
{
    return fabricProgramUrl();
}

bool SportsMarks::programPresent(const QString &url)
{
    const QUrl address(url);
    // QFileInfo knows resources by a leading colon, not by the qrc scheme: "qrc:/a/b.qsb" is
    // looked up as ":/a/b.qsb". Any other non-file scheme leaves the path empty and counts as not
    // present.
    const QString path = address.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + address.path()
                         : address.isLocalFile()                  ? address.toLocalFile()
                                                                  : QString();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void SportsMarks::setFabricProgram(const QString &url)
{
    fabricProgramUrl() = url;
}

bool SportsMarks::spellsName(const QString &competition)
{
    return bundledEmblemSpellsName(competition);
}

QString SportsMarks::emblemAsset(const QString &competition)
{
    const std::optional<QString> asset = bundledCompetitionEmblem(competition);
    return asset ? sportsAssetUrl(*asset) : QString();
}

QString SportsMarks::monogram(const QString &competition)
{
    return competitionMonogram(competition);
}

QString SportsMarks::ownLeague(const QString &sport)
{
    return sportsHubOwnLeague(sportOf(sport)).value_or(QString());
}

QVariantMap SportsMarks::tint(const QString &sport, const QString &competition, bool light)
{
    // QML hands over an empty string when no competition is chosen; the tint lookup expects no
    // value for that case.
    const std::optional<QString> name = competition.isEmpty() ? std::nullopt : std::optional<QString>(competition);
    SportsHubTint t = SportsHubTint::forCompetition(name, sportOf(sport));
    if (light)
        t = sportsHubLightTint(t);
    return {{"upper", argb(t.upper)}, {"lower", argb(t.lower)}};
}

QString SportsMarks::crestSource(const QString &address)
{
    return sportsImageSource(address);
}

QString sportsImageSource(const QString &address)
{
    static const QString own = QStringLiteral("qrc:/TavoroTV/Sports/assets/");
    static const QString poster = QStringLiteral("image://poster/");
    // Trimmed first, since a leading space would defeat the prefix tests. An address with ".."
    // could begin with the assets folder and still lead out of it, so it is not accepted as an own
    // asset.
    const QString a = address.trimmed();
    // the poster source checks its own address again
    if ((a.startsWith(own) && !a.contains(QLatin1String(".."))) || a.startsWith(poster))
        return a;
    const QString web = sportsWebImageAddress(a);
    // The whole web address is encoded into a single piece, "a/b?c" becoming "a%2Fb%3Fc", so its
    // slashes and query do not mix with those of the poster address. An address already in poster
    // form returned above, which keeps it from being encoded twice.
    return web.isEmpty() ? QString() : poster + QString::fromLatin1(QUrl::toPercentEncoding(web));
}

} // namespace tavoro
