// A profile's sports interests as far as the preference sync needs them: per key the time of
// the last watch and of the last reset, merged between devices. The sports subsystem owns the
// meaning of the keys.
#pragma once

#include "core/profiles/active_profile.h"
#include "framework/cells.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace tavoro {

class SportsInterests {
public:
    static constexpr int kMaxWatches = 120;
    static constexpr qint64 kWatchWindowMs = 180LL * 24 * 3600 * 1000;

    // Blank text or text that is not a JSON object gives the empty value.
    static SportsInterests decode(const QString &text);
    // {"w": {key: ms, ...newest first}, "r": {key: ms}}
    QString encode() const;
    SportsInterests mergedWith(const SportsInterests &other) const;

    // Newest first.
    const QList<std::pair<QString, qint64>> &watches() const { return m_watches; }
    const QHash<QString, qint64> &resets() const { return m_resets; }
    bool isEmpty() const { return m_watches.isEmpty() && m_resets.isEmpty(); }

private:
    QList<std::pair<QString, qint64>> m_watches;
    QHash<QString, qint64> m_resets;
};

// The active profile's sports interests as a cell; its notifier comes with the sports screens,
// until then a cell that follows the active profile.
inline const auto sportsInterestsProvider = fw::Provider<QString>(
    [](fw::Ref &ref) {
        watchProfileScope(ref);
        return QString();
    },
    {.name = "sportsInterestsProvider"});

} // namespace tavoro
