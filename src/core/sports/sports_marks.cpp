/*
 * Works out how a competition or sport appears as a mark: monogram, icon name, asset, box size,
 * ink colour and acceptable image address. Nothing is drawn here, and the only state is a few
 * constant regular expressions. bundledCompetitionEmblem() and bundledEmblemSpellsName() decide
 * between emblem and fallback, and emblemInkPixel() applies the matrix that emblemInkMatrix()
 * builds.
 */
#include "sports_marks.h"

#include "competition_keys.h"
#include "sports_hub_model.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tavoro {

namespace {

// width over height of the emblems used as sport glyphs
std::optional<double> glyphRatio(SportKind sport)
{
    switch (sport) {
    case SportKind::formula1: return 4.0;
    case SportKind::ufc: return 2.8879310344827585;
    case SportKind::nba: return 0.4401096786607658;
    case SportKind::nhl: return 0.8928571428571429;
    case SportKind::nfl: return 0.7259048393655958;
    case SportKind::football:
    case SportKind::tennis:
    case SportKind::cricket: break;
    }
    return std::nullopt;
}

} // namespace

QString competitionMonogram(const QString &name)
{
    static const QRegularExpression separators(QStringLiteral("[\\s./_-]+"));
    QStringList parts;
    for (const QString &part : name.split(separators))
        if (const QString p = part.trimmed(); !p.isEmpty())
            parts << p;
    // Reached for an empty name and for one made of separators only.
    if (parts.isEmpty())
        return QStringLiteral("?");
    if (parts.size() == 1)
        return (parts.front().size() <= 3 ? parts.front() : parts.front().left(2)).toUpper();
    // Parts after the second are ignored: "Ligue 1" gives L1, and a name of four words still gives
    // two characters.
    return (parts[0].left(1) + parts[1].left(1)).toUpper();
}

bool sportsHubLeagueMarkHas(const QString &competition, const QString &emblemAddress)
{
    return bundledCompetitionEmblem(competition).has_value() || !emblemAddress.isEmpty();
}

std::optional<QString> sportsHubLeagueMarkNoteBeside(const QString &competition, const QString &note)
{
    if (!bundledEmblemSpellsName(competition))
        return note;
    if (!note.toLower().startsWith(competition.toLower()))
        return note;
    const QString rest = note.mid(competition.size());
    if (rest.isEmpty())
        return std::nullopt;
    // The name must end at a separator. With an emblem that spells "UFC", the note "ufc: Main
    // Card" leaves "Main Card", while "UFCX" is returned whole because "X" merely continues the
    // word. The last hyphen in the class is literal.
    static const QRegularExpression nameEnd(QStringLiteral("^[\\s:\u2013-]+"));
    const QRegularExpressionMatch m = nameEnd.match(rest);
    if (!m.hasMatch())
        return note;
    const QString remainder = rest.mid(m.capturedLength());
    return remainder.isEmpty() ? std::nullopt : std::optional<QString>(remainder);
}

QString sportsHubSportIcon(SportKind sport)
{
    // With no default case, a compiler that warns about unhandled enum values points here when a
    // sport is added.
    switch (sport) {
    case SportKind::football: return QStringLiteral("sports_soccer");
    case SportKind::formula1: return QStringLiteral("sports_motorsports");
    case SportKind::nba: return QStringLiteral("sports_basketball");
    case SportKind::nhl: return QStringLiteral("sports_hockey");
    case SportKind::nfl: return QStringLiteral("sports_football");
    case SportKind::ufc: return QStringLiteral("sports_martial_arts");
    case SportKind::tennis: return QStringLiteral("sports_tennis");
    case SportKind::cricket: return QStringLiteral("sports_cricket");
    }
    return {};
}

SportsHubGlyph sportsHubSportGlyph(SportKind sport, double size)
{
    // The square icon is the fallback, returned unchanged when the sport has no ratio or no asset
    // was found.
    SportsHubGlyph glyph{{}, sportsHubSportIcon(sport), size, size};
    QString asset;
    // the wordmarks drawn at their own proportions; the square league emblems elsewhere
    if (sport == SportKind::nba)
        asset = QStringLiteral("assets/icons/competitions/nba_logo.svg");
    else if (sport == SportKind::formula1)
        asset = QStringLiteral("assets/icons/competitions/formula_1_wordmark.svg");
    else if (sport == SportKind::ufc)
        asset = QStringLiteral("assets/icons/competitions/ufc_wordmark.svg");
    else if (const std::optional<QString> league = sportsHubOwnLeague(sport))
        asset = bundledCompetitionEmblem(*league).value_or(QString());
    const std::optional<double> ratio = glyphRatio(sport);
    if (!ratio || asset.isEmpty())
        return glyph;
    glyph.asset = asset;
    // Dividing by the root of the ratio gives each emblem the same area, (0.86 x size) squared,
    // until the clamp steps in. At size 100 a ratio of 4 gives 43, raised to 45 and so 180 wide; a
    // ratio of 0.44 gives about 130, cut to 100 and so 44 wide. size must not be negative, or the
    // clamp's bounds would be reversed.
    glyph.height = std::clamp(0.86 * size / std::sqrt(*ratio), 0.45 * size, size);
    glyph.width = glyph.height * *ratio;
    return glyph;
}

double sportsHubLeagueMarkWidth(const QString &competition, double size, bool wide)
{
    // Only bundled emblems have a width here; an address from the backend does not count.
    if (!bundledCompetitionEmblem(competition))
        return 0;
    return wide && bundledEmblemSpellsName(competition) ? 2.6 * size : size;
}

std::array<double, 20> emblemInkMatrix(quint32 ink)
{
    const double r = (ink >> 16) & 0xFF;
    const double g = (ink >> 8) & 0xFF;
    const double b = ink & 0xFF;
    // 1.6 x (alpha - Rec. 709 luminance)
    return {0, 0, 0, 0, r, 0, 0, 0, 0, g, 0, 0, 0, 0, b, -0.34016, -1.14432, -0.11552, 1.6, 0};
}

quint32 emblemInkPixel(quint32 pixel, const std::array<double, 20> &m)
{
    const double in[4] = {double((pixel >> 16) & 0xFF), double((pixel >> 8) & 0xFF), double(pixel & 0xFF), double(pixel >> 24)};
    quint32 out[4];
    for (int row = 0; row < 4; ++row) {
        double v = m[row * 5 + 4];
        for (int c = 0; c < 4; ++c)
            v += m[row * 5 + c] * in[c];
        // Clamped before the cast, because a negative alpha, as for a transparent light pixel,
        // would wrap to a huge unsigned value and spill into the other channels.
        out[row] = quint32(std::clamp(std::lround(v), 0L, 255L));
    }
    return (out[3] << 24) | (out[0] << 16) | (out[1] << 8) | out[2];
}

QString sportsWebImageAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    // The trimmed text is returned as it came, not as QUrl would respell it.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? trimmed : QString();
}

} // namespace tavoro
