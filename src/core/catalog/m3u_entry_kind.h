#pragma once

// Whether a playlist entry is a live channel, a film or an episode, from its address, name and type.

#include <QString>
#include <QStringView>

#include <optional>

namespace tavoro {

enum class M3uEntryKind { live, movie, series };

M3uEntryKind m3uClassify(QStringView url, QStringView name, const std::optional<QString> &type);

}  // namespace tavoro
