#pragma once

// An M3U playlist read into the records an Xtream panel delivers: live channels, movies, series
// with seasons and episodes, and one category list per kind. Pure: the same text gives the same ids.

#include "core/models/category.h"
#include "core/models/movie.h"
#include "core/models/series_info.h"
#include "core/models/stream_item.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavoro {

struct M3uCatalog {
    QList<StreamItem> live;
    QList<Movie> movies;
    QList<SeriesInfo> series;
    QList<Category> liveCategories;
    QList<Category> movieCategories;
    QList<Category> seriesCategories;

    // Entries dropped because their stream address is not a network stream (file:, lavfi:, ...).
    int rejectedStreams{0};
    // Artwork addresses left out for the same reason (the entry itself is kept).
    int rejectedArtwork{0};
    // Entries whose hashed id was already taken and that got the next free id instead.
    int resolvedIdCollisions{0};
    // Lines longer than M3uPlaylistReader::maxLineBytes, dropped with the entry they belonged to.
    int droppedLongLines{0};

    bool operator==(const M3uCatalog &) const = default;
};

// Category name of an entry without a group, and the episode title without a name. Stored data,
// kept as written; a screen that shows them recognises them with the helpers below and shows the
// message catalogue's text instead (an "other" label; "episodeLabel" with the number).
inline constexpr char16_t kM3uDefaultGroupName[] = u"Autres";
inline constexpr char16_t kM3uEpisodeTitlePrefix[] = u"Épisode ";

M3uCatalog parseM3uPlaylist(QStringView text);
M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8);

// Takes each live channel and film as it is read, in playlist order, so a large playlist need not
// hold them all in memory at once.
class M3uEntrySink {
public:
    virtual ~M3uEntrySink() = default;
    virtual void live(const StreamItem &item) = 0;
    virtual void movie(const Movie &movie) = 0;
};

// The same reads with the live channels and films handed to the sink instead of the lists (the
// catalogue's live and movies lists stay empty); everything else is as above.
M3uCatalog parseM3uPlaylist(QStringView text, M3uEntrySink &sink);
M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8, M3uEntrySink &sink);

// Reads a playlist as its bytes arrive (a download, an inflating gzip file), holding one line at a
// time instead of the whole text: the same records as parseM3uPlaylistUtf8 over all the bytes,
// however they are cut. Broken UTF-8 is replaced line by line.
class M3uPlaylistReader {
public:
    // An overlong line is dropped with its entry, so a body without line breaks costs no more.
    static constexpr qsizetype maxLineBytes = qsizetype(4) << 20;

    explicit M3uPlaylistReader(M3uEntrySink *sink = nullptr);
    ~M3uPlaylistReader();
    M3uPlaylistReader(const M3uPlaylistReader &) = delete;
    M3uPlaylistReader &operator=(const M3uPlaylistReader &) = delete;

    void feed(QByteArrayView bytes);
    // The last line (without a line break) is read here.
    M3uCatalog finish();

private:
    void takeLine(QByteArrayView line);

    struct State;
    std::unique_ptr<State> m_state;
};

namespace m3u {

// 32-bit FNV-1a over the low byte of each UTF-16 unit, top bit cleared ("abc" → 440920331).
qint64 stableId(QStringView text);

// Scheme of a stream address when it is a network stream the player may open.
bool isAcceptedStreamUrl(QStringView url);
// Artwork: network schemes, or a relative reference that names no local path.
bool isAcceptedArtworkUrl(QStringView url);

QStringView pathOf(QStringView url);
std::optional<QString> extractExtension(QStringView url);
bool hasEpisodePattern(QStringView name);

struct ParsedEpisode {
    QString seriesName;
    std::optional<qint64> season;
    std::optional<qint64> episode;
    std::optional<QString> episodeTitle;
    bool operator==(const ParsedEpisode &) const = default;
};
ParsedEpisode parseEpisodeName(QStringView name);

QString slug(QStringView text);

bool isDefaultGroupName(QStringView categoryName);
// The number of a title the parser made up for an unnamed episode; none for any other title.
std::optional<qint64> fallbackEpisodeNumber(QStringView episodeTitle);

}  // namespace m3u

}  // namespace tavoro
