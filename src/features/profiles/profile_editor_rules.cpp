/*
 * Stateless helpers shared by the editor's view model and the profile flows. The flows collect the
 * taken names with the same key the view model applies to the typed one, so both sides must keep
 * using it. Playlist modes leave as strings and are parsed on the way back, so the two name
 * functions must stay a matching pair.
 */
#include "profile_editor_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace tavoro {

QString profileNameKey(const QString &name)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return name.trimmed().replace(whiteSpace, QStringLiteral(" ")).toLower();
}

QSet<QString> takenProfileNames(const QList<ViewerProfile> &profiles, const std::optional<QString> &editedId)
{
    QSet<QString> taken;
    for (const ViewerProfile &p : profiles) {
        if (editedId && p.id == *editedId)
            continue;
        taken.insert(profileNameKey(p.name));
    }
    return taken;
}

qint64 nearestProfileColor(qint64 argb)
{
    // Drops the bits above 32-bit ARGB, so a sign-extended 0xFFFFFFFFFFD783FF still matches
    // 0xFFD783FF.
    const qint64 value = argb & 0xFFFFFFFF;
    for (qint64 c : kProfileColors)
        if (c == value)
            return c;
    const auto channel = [](qint64 v, int shift) { return double((v >> shift) & 0xFF) / 255.0; };
    qint64 best = kProfileColors.front();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qint64 c : kProfileColors) {
        double d = 0;
        for (int shift : {16, 8, 0}) {
            const double diff = channel(c, shift) - channel(value, shift);
            d += diff * diff;
        }
        // Strictly less, so the earlier palette colour wins a tie; alpha plays no part.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

QStringList builtInAvatarIds()
{
    QStringList ids;
    for (int i = 1; i <= 12; ++i)
        ids.append(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0')));
    return ids;
}

QString playlistModeName(NewProfilePlaylistMode mode)
{
    return mode == NewProfilePlaylistMode::inheritFirstProfile ? QStringLiteral("inheritFirstProfile")
                                                               : QStringLiteral("newPlaylist");
}

std::optional<NewProfilePlaylistMode> playlistModeFromName(const QString &name)
{
    if (name == QLatin1String("inheritFirstProfile"))
        return NewProfilePlaylistMode::inheritFirstProfile;
    if (name == QLatin1String("newPlaylist"))
        return NewProfilePlaylistMode::newPlaylist;
    return std::nullopt;
}

AvatarGridSizes avatarGridSizes(double width, int columns, double gap, std::optional<double> maxSize)
{
    // At least two, as the spacing divides by n - 1. Width 430, 4 columns and gap 10 give tiles of
    // 100; a maxSize of 80 widens the spacing to 110 / 3 - 0.01, about 36.66.
    const int n = std::max(columns, 2);
    double tile = (width - (n - 1) * gap) / n;
    if (maxSize && tile > *maxSize)
        tile = *maxSize;
    tile = std::max(tile, 0.0);
    // the 0.01 keeps rounding from pushing the last tile of a row to the next one
    return {tile, std::max((width - n * tile) / (n - 1) - 0.01, 0.0)};
}

double swatchSize(double width, double maxSize, double gap)
{
    // Eight swatches leave seven gaps: 470 wide with gap 10 gives 50.
    return std::max(std::min(maxSize, (width - 7 * gap) / 8), 0.0);
}

bool editorUsesSplitArrangement(double width, double height)
{
    return width >= 760 && height >= 520;
}

} // namespace tavoro
