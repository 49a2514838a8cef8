// The rules of the profile editor and flows that are not layout: the limit of five profiles,
// name keys (two names are the same after trimming, collapsing white space and lower-casing),
// the eight accent colours with the nearest one for any stored colour, the playlist modes of a
// new profile, and the sizes the pickers derive from their width.
#pragma once

#include "core/models/viewer_profile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tavoro {

inline constexpr int kMaxViewerProfiles = 5;

QString profileNameKey(const QString &name);
// The name keys of every listed profile except the edited one.
QSet<QString> takenProfileNames(const QList<ViewerProfile> &profiles, const std::optional<QString> &editedId);

inline constexpr std::array<qint64, 8> kProfileColors{0xFFD783FF, 0xFF8E94FF, 0xFFFF7FA6, 0xFFFFB27A,
                                                     0xFFFFD36E, 0xFF7FDBA0, 0xFF5FD0D6, 0xFFA9B2C3};
qint64 nearestProfileColor(qint64 argb);

// The twelve built-in avatars, "a01" to "a12".
QStringList builtInAvatarIds();

enum class NewProfilePlaylistMode { inheritFirstProfile, newPlaylist };
QString playlistModeName(NewProfilePlaylistMode mode);
std::optional<NewProfilePlaylistMode> playlistModeFromName(const QString &name);

// Avatar tiles: n per row across the width, at most maxSize; the row of n spans the width.
struct AvatarGridSizes {
    double tile{0};
    double spacing{0};
};
AvatarGridSizes avatarGridSizes(double width, int columns, double gap, std::optional<double> maxSize);
// The eight swatches on one row.
double swatchSize(double width, double maxSize, double gap);
// The editor's split arrangement (preview beside the form) from 760 x 520 up.
bool editorUsesSplitArrangement(double width, double height);

} // namespace tavoro
