/*
 * Builds and compares the value that describes one playback session. opening() fills a fresh state
 * from the chosen source, copyWith() swaps the source list under the running item, and
 * currentOption() goes back from the state to a source. That way back uses the stream id and not
 * selectedSourceIndex.
 */
#include "player_state.h"

#include "engine/playback_engine.h"
#include "playback_source_options.h"

#include <QUrl>

namespace tavoro {

bool PlayerState::isLocalFile() const { return QUrl(url).isLocalFile(); }

QString streamFallbackTitle(qint64 streamId) { return QStringLiteral("Stream ") + QString::number(streamId); }

PlayerState PlayerState::opening(PlaybackEngine *engine, QString type, const PlaybackSourceOption &option, QString title,
                                 std::optional<QString> poster, QList<PlaybackSourceOption> options, int index)
{
    PlayerState state;
    state.engine = engine;
    state.type = std::move(type);
    state.streamId = option.streamId;
    state.ext = option.containerExtension;
    state.title = std::move(title);
    state.posterUrl = std::move(poster);
    state.url = option.url;
    state.sourceOptions = std::move(options);
    // A negative index, such as the -1 indexOfStream() gives for no match, becomes 0.
    state.selectedSourceIndex = std::max(0, index);
    return state;
}

PlayerState PlayerState::copyWith(QList<PlaybackSourceOption> options, int selectedIndex) const
{
    // Starts from a full copy, so the engine, stream id, address and timeline stay those of the
    // running item.
    PlayerState next = *this;
    next.sourceOptions = std::move(options);
    next.selectedSourceIndex = std::max(0, selectedIndex);
    return next;
}

int PlayerState::indexOfStream(qint64 id) const
{
    // With duplicate ids the first entry wins.
    for (int i = 0; i < sourceOptions.size(); ++i)
        if (sourceOptions[i].streamId == id)
            return i;
    return -1;
}

PlaybackSourceOption PlayerState::currentOption() const
{
    if (const int i = indexOfStream(streamId); i >= 0)
        return sourceOptions[i];
    // Reached when the list is empty or does not hold the playing stream.
    return requestPlaybackOption(streamId, title, ext, url);
}

bool PlayerState::operator==(const PlayerState &o) const
{
    // Engines are compared by address; a destroyed one reads as null.
    return engine.data() == o.engine.data() && type == o.type && streamId == o.streamId && ext == o.ext && title == o.title
        && posterUrl == o.posterUrl && url == o.url && seriesId == o.seriesId && sourceOptions == o.sourceOptions
        && selectedSourceIndex == o.selectedSourceIndex && timelineOffset == o.timelineOffset
        && timelineDuration == o.timelineDuration;
}

} // namespace tavoro
