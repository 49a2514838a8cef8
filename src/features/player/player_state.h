// What the player publishes: the candidate sources of the item and the state of the one
// playback session (engine, item, sources, timeline).
#pragma once

#include "engine/playback_types.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace tavoro {

class PlaybackEngine;

namespace playertype {
inline const QString live = QStringLiteral("live");
inline const QString movie = QStringLiteral("movie");
inline const QString series = QStringLiteral("series");
inline const QString catchup = QStringLiteral("catchup");
} // namespace playertype

// One candidate source of the item being played; two options are the same source when their
// stream ids are equal.
struct PlaybackSourceOption {
    qint64 streamId{0};
    QString name;
    QString containerExtension;
    QString url;
    QString qualityLabel;
    QString languageLabel;
    bool isBackup{false};
    bool beyondDevice{false};
    std::optional<int> catchupDays;

    bool operator==(const PlaybackSourceOption &) const = default;
};

// Media time in whole milliseconds, cut toward zero.
inline qint64 wholeMs(PlaybackDuration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// "Stream <id>" for a source without a name.
QString streamFallbackTitle(qint64 streamId);

struct PlayerState {
    // Never a disposed engine: the player replaces or clears the state before disposing it.
    QPointer<PlaybackEngine> engine;
    QString type;
    qint64 streamId{0};
    QString ext;
    QString title;
    std::optional<QString> posterUrl;
    QString url;
    std::optional<qint64> seriesId;
    QList<PlaybackSourceOption> sourceOptions;
    int selectedSourceIndex{0};
    PlaybackDuration timelineOffset{0};
    std::optional<PlaybackDuration> timelineDuration;

    bool isVod() const { return type == playertype::movie || type == playertype::series || type == playertype::catchup; }
    bool isLive() const { return type == playertype::live; }
    // A downloaded file on this device: no provider is involved in playing it.
    bool isLocalFile() const;
    // The item as a source of it opens on an engine: the option's id, format and address, the
    // title and poster, and the list the option was chosen from.
    static PlayerState opening(PlaybackEngine *engine, QString type, const PlaybackSourceOption &option, QString title,
                               std::optional<QString> poster, QList<PlaybackSourceOption> options = {}, int index = 0);
    PlayerState copyWith(QList<PlaybackSourceOption> options, int selectedIndex) const;
    // The listed option with the state's stream id, or one built from the state.
    PlaybackSourceOption currentOption() const;
    int indexOfStream(qint64 streamId) const;

    bool operator==(const PlayerState &other) const;
};

} // namespace tavoro
