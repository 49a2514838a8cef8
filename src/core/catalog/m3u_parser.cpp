/*
 * Turns playlist text into live channels, films and series, one line at a time. An "#EXTINF" line
 * sets up a waiting entry, and the next line that is no directive is taken as its address, then
 * checked, decoded, classified and filed. Live and film records go to the sink if there is one,
 * otherwise into the catalog; episodes gather in buckets until finish(). Whole texts go through
 * run(), while M3uPlaylistReader cuts pieces into lines and uses the same onLine(). The waiting
 * entry only points into its line, so a stream must call keepPending() before those bytes go.
 */
#include "m3u_parser.h"

#include "m3u_address.h"
#include "m3u_categories.h"
#include "m3u_entry_kind.h"
#include "m3u_extinf.h"
#include "m3u_ids.h"
#include "m3u_series_bucket.h"
#include "m3u_text_units.h"

#include "framework/utf8_data.h"

#include <QDebug>
#include <QHash>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavoro {

namespace {

struct M3uPendingEntry {
    QString name;
    std::optional<QString> guideId;
    std::optional<QString> logo;
    std::optional<QString> type;
};

// A group name and its category id per kind, each registered on its first use.
struct M3uGroupIds {
    QString name;
    // Indexed by the value of M3uEntryKind; a null string means the group has no category of that
    // kind yet.
    std::array<QString, 3> ids;
};

// Being transparent, it lets the table be searched with a slice, without building a string for
// each lookup.
template <typename Unit>
struct M3uSliceHash {
    using is_transparent = void;
    std::size_t operator()(std::basic_string_view<Unit> s) const { return std::hash<std::basic_string_view<Unit>>{}(s); }
};

// Groups by their raw text, so a group met again is neither decoded nor looked up by name.
template <typename Unit>
using M3uGroupTable = std::unordered_map<std::basic_string<Unit>, M3uGroupIds, M3uSliceHash<Unit>, std::equal_to<>>;

class M3uParse {
public:
    explicit M3uParse(M3uEntrySink *sink = nullptr) : m_sink(sink) {}

    template <typename Unit>
    M3uCatalog run(std::basic_string_view<Unit> text);

    // A line of well-formed UTF-8 from a stream; its bytes may go once keepPending() has run.
    void streamLine(std::string_view line);
    // The entry waiting for its address copies what it points to out of the line it came from.
    void keepPending();
    // The waiting entry goes too: the lost line may have been its address, and the next address
    // would otherwise get the wrong title.
    void dropLongLine()
    {
        ++m_out.droppedLongLines;
        m_streamPending.reset();
    }
    M3uCatalog finishStream() { return finish(); }

private:
    template <typename Unit>
    void onLine(std::basic_string_view<Unit> line, std::optional<M3uEntrySlices<Unit>> &pending, M3uGroupTable<Unit> &groups);
    template <typename Unit>
    void onUrlLine(std::basic_string_view<Unit> url, const M3uEntrySlices<Unit> &slices, M3uGroupTable<Unit> &groups);
    void onUrl(const QString &url, M3uPendingEntry entry, M3uGroupIds &group);
    const QString &categoryIdFor(M3uEntryKind kind, M3uGroupIds &group);
    void addSeriesEpisode(const QString &url, M3uPendingEntry &entry, const QString &categoryId);
    M3uCatalog finish();

    M3uEntrySink *m_sink;
    M3uCatalog m_out;
    M3uCategoryAccumulator m_liveCats{QStringLiteral("live")};
    M3uCategoryAccumulator m_vodCats{QStringLiteral("vod")};
    M3uCategoryAccumulator m_seriesCats{QStringLiteral("series")};
    // All three id spaces count into one field of m_out through a pointer, so m_out has to be
    // declared before them and a parse must not be copied or moved.
    M3uIdSpace m_streamIds{&m_out.resolvedIdCollisions};
    M3uIdSpace m_seriesIds{&m_out.resolvedIdCollisions};
    M3uIdSpace m_episodeIds{&m_out.resolvedIdCollisions};
    // Lower-cased series name to its index in m_buckets; an index stays valid when the vector
    // grows, a pointer would not.
    QHash<QString, qsizetype> m_bucketByKey;
    std::vector<M3uSeriesBucket> m_buckets;
    // Runs through the whole playlist, not per series.
    qint64 m_fallbackEpisode{0};
    const QString m_defaultGroup{QString::fromUtf16(kM3uDefaultGroupName)};
    std::optional<M3uEntrySlices<char>> m_streamPending;
    M3uGroupTable<char> m_streamGroups;
    std::array<std::string, 5> m_pendingText;
    // False while m_streamPending may still point into the line just read instead of into
    // m_pendingText.
    bool m_pendingKept{true};
};

// Counts the mark anywhere in the text, even inside a line, so the result can be too high but not
// too low. It only sizes the reserves.
template <typename Unit>
qsizetype m3uCountAnnounced(std::basic_string_view<Unit> text)
{
    qsizetype count = 0;
    for (std::size_t at = text.find(Unit('#')); at != std::basic_string_view<Unit>::npos; at = text.find(Unit('#'), at + 1)) {
        if (m3uStartsWith(text.substr(at), "#EXTINF"))
            ++count;
    }
    return count;
}

template <typename Unit>
M3uCatalog M3uParse::run(std::basic_string_view<Unit> text)
{
    using View = std::basic_string_view<Unit>;
    // Records never move while the lists grow; untouched capacity costs no memory pages.
    const qsizetype announced = m3uCountAnnounced(text);
    if (!m_sink) {
        m_out.live.reserve(announced);
        m_out.movies.reserve(announced);
    }
    m_streamIds.reserve(announced);

    std::optional<M3uEntrySlices<Unit>> pending;
    M3uGroupTable<Unit> groups;
    const Unit *pos = text.data();
    const Unit *const end = pos + text.size();
    const Unit *nextLf = nullptr;
    for (;;) {
        const Unit *lineEnd = M3uUnits<Unit>::lineEnd(pos, end, nextLf);
        onLine(m3uTrimmed(View(pos, std::size_t(lineEnd - pos))), pending, groups);
        // The test comes after onLine(), so a last line without a line break is still read.
        if (lineEnd == end)
            break;
        // "\r\n" is one break; a lone "\r" ends a line as well.
        if (*lineEnd == Unit('\r') && lineEnd + 1 < end && lineEnd[1] == Unit('\n'))
            ++lineEnd;
        pos = lineEnd + 1;
    }
    return finish();
}

void M3uParse::streamLine(std::string_view line)
{
    const std::string_view trimmed = m3uTrimmed(line);
    // a directive may have set or changed the waiting entry from this line's bytes
    if (!trimmed.empty() && trimmed.front() == '#')
        m_pendingKept = false;
    onLine(trimmed, m_streamPending, m_streamGroups);
}

void M3uParse::keepPending()
{
    if (m_pendingKept || !m_streamPending)
        return;
    M3uEntrySlices<char> &p = *m_streamPending;
    // The copies are made in a separate array because some slices may already point into
    // m_pendingText, as when "#EXTGRP" adds a group to an entry kept earlier. Writing in place
    // could overwrite text still to be copied.
    std::array<std::string, 5> text{std::string(p.name), std::string(p.guideId), std::string(p.logo),
                                    std::string(p.group), std::string(p.type)};
    m_pendingText = std::move(text);
    // The slices are set only after the move, since a short string may keep its characters inside
    // the object and they change address with it.
    p = {m_pendingText[0], m_pendingText[1], m_pendingText[2], m_pendingText[3], m_pendingText[4]};
    m_pendingKept = true;
}

template <typename Unit>
void M3uParse::onLine(std::basic_string_view<Unit> line, std::optional<M3uEntrySlices<Unit>> &pending, M3uGroupTable<Unit> &groups)
{
    if (line.empty())
        return;
    if (m3uStartsWith(line, "#EXTINF")) {
        // Replaces an entry still waiting, so a title that never got an address is dropped.
        pending = m3uParseExtInf(line);
    } else if (m3uStartsWith(line, "#EXTGRP:")) {
        const auto group = m3uTrimmed(line.substr(8));
        // A group from the "#EXTINF" line wins, and of several "#EXTGRP" lines the first one
        // counts.
        if (pending && !group.empty() && pending->group.empty())
            pending->group = group;
    } else if (line.front() == Unit('#')) {
        // Other directives and comments may stand between title and address without disturbing the
        // waiting entry.
        return;
    } else if (pending) {
        onUrlLine(line, *pending, groups);
        // One title serves one address; a further address line without its own "#EXTINF" is
        // ignored.
        pending.reset();
    }
}

// Fields are decoded only for an entry that is kept.
template <typename Unit>
void M3uParse::onUrlLine(std::basic_string_view<Unit> url, const M3uEntrySlices<Unit> &slices, M3uGroupTable<Unit> &groups)
{
    using U = M3uUnits<Unit>;
    // The entry is used up even so, because onLine() resets it after this call.
    if (!m3uIsNetworkScheme(url)) {
        ++m_out.rejectedStreams;
        return;
    }
    M3uPendingEntry entry;
    if (!slices.name.empty())
        entry.name = U::decode(slices.name);
    if (!slices.guideId.empty())
        entry.guideId = U::decode(slices.guideId);
    if (!slices.logo.empty()) {
        // A refused logo costs the entry only its picture.
        if (m3uIsAcceptedArtwork(slices.logo))
            entry.logo = U::decode(slices.logo);
        else
            ++m_out.rejectedArtwork;
    }
    // m3uClassify() compares the type exactly with a lower-case word.
    if (!slices.type.empty())
        entry.type = U::decode(slices.type).toLower();
    // An entry without a group is keyed by the empty text, which no named group has.
    auto group = groups.find(slices.group);
    if (group == groups.end()) {
        M3uGroupIds ids;
        // A group spelled like the default name gets a separate record here but the same category
        // id, since idFor() goes by the name.
        ids.name = slices.group.empty() ? m_defaultGroup : U::decode(slices.group);
        group = groups.emplace(std::basic_string<Unit>(slices.group), std::move(ids)).first;
    }
    onUrl(U::decode(url), std::move(entry), group->second);
}

// Builds the series in the order their buckets were opened and moves the catalog out, so a parse
// can be finished only once. With a sink the live and film lists are empty, but series, categories
// and counters are still filled.
M3uCatalog M3uParse::finish()
{
    m_out.series.reserve(qsizetype(m_buckets.size()));
    for (M3uSeriesBucket &bucket : m_buckets)
        m_out.series.append(std::move(bucket).toSeriesInfo());
    m_out.liveCategories = m_liveCats.categories();
    m_out.movieCategories = m_vodCats.categories();
    m_out.seriesCategories = m_seriesCats.categories();
    if (m_out.rejectedStreams > 0 || m_out.rejectedArtwork > 0 || m_out.resolvedIdCollisions > 0 ||
        m_out.droppedLongLines > 0) {
        qInfo().noquote() << "[M3U] dropped" << m_out.rejectedStreams << "entries with a non-network address,"
                          << m_out.rejectedArtwork << "artwork addresses," << m_out.droppedLongLines
                          << "overlong lines; moved" << m_out.resolvedIdCollisions << "colliding ids";
    }
    return std::move(m_out);
}

// Asks for a category only when an entry of that kind turns up, so a group holding only films gets
// no live category. An id contains at least its colon, so null can stand for "not asked yet".
const QString &M3uParse::categoryIdFor(M3uEntryKind kind, M3uGroupIds &group)
{
    QString &id = group.ids[std::size_t(kind)];
    if (id.isNull()) {
        M3uCategoryAccumulator &cats = kind == M3uEntryKind::live ? m_liveCats : kind == M3uEntryKind::movie ? m_vodCats : m_seriesCats;
        id = cats.idFor(group.name);
    }
    return id;
}

void M3uParse::onUrl(const QString &url, M3uPendingEntry entry, M3uGroupIds &group)
{
    const M3uEntryKind kind = m3uClassify(url, entry.name, entry.type);
    const QString &categoryId = categoryIdFor(kind, group);
    switch (kind) {
    case M3uEntryKind::live: {
        StreamItem own;
        // Without a sink the record is built in place in the list; with one it is a local that
        // lasts only for the sink call, so the sink must copy what it wants to keep.
        StreamItem &item = m_sink ? own : m_out.live.emplaceBack();
        item.streamId = m_streamIds.claim(url);
        item.name = std::move(entry.name);
        item.streamIcon = std::move(entry.logo);
        item.epgChannelId = std::move(entry.guideId);
        item.categoryId = categoryId;
        item.directUrl = url;
        if (m_sink)
            m_sink->live(item);
        break;
    }
    case M3uEntryKind::movie: {
        Movie own;
        Movie &movie = m_sink ? own : m_out.movies.emplaceBack();
        // Films draw from the same id space as live channels, so no film shares a streamId with a
        // channel.
        movie.streamId = m_streamIds.claim(url);
        movie.name = std::move(entry.name);
        movie.streamIcon = std::move(entry.logo);
        movie.categoryId = categoryId;
        movie.containerExtension = m3u::extractExtension(url);
        movie.directUrl = url;
        if (m_sink)
            m_sink->movie(movie);
        break;
    }
    case M3uEntryKind::series:
        addSeriesEpisode(url, entry, categoryId);
        break;
    }
}

// Files one episode under its series, opening the bucket at the first episode met. That entry
// gives the bucket its name, cover and category; "Show" and "SHOW" meet in one bucket through the
// lower-case key.
void M3uParse::addSeriesEpisode(const QString &url, M3uPendingEntry &entry, const QString &categoryId)
{
    m3u::ParsedEpisode parsed = m3u::parseEpisodeName(entry.name);
    const QString key = parsed.seriesName.toLower();
    auto found = m_bucketByKey.constFind(key);
    if (found == m_bucketByKey.constEnd()) {
        M3uSeriesBucket bucket;
        // Hashed from the name and not from an address, so the id does not change with the
        // episodes' addresses.
        bucket.id = m_seriesIds.claim(QStringLiteral("series:") + key);
        bucket.name = parsed.seriesName;
        bucket.cover = entry.logo;
        bucket.categoryId = categoryId;
        // Stored before push_back(), when the size is still the index of the coming bucket.
        found = m_bucketByKey.insert(key, qsizetype(m_buckets.size()));
        m_buckets.push_back(std::move(bucket));
    }
    // Two entries without a number get 1 and 2 even if they belong to different series.
    const qint64 episodeNum = parsed.episode ? *parsed.episode : ++m_fallbackEpisode;

    QString episodeId;
    // A number in the file name is preferred as the id: "/series/u/p/501.mkv" gives "501". If 501
    // is taken, the id comes from the hash of the address. take() runs only when there is a
    // number, and the text is kept as written, so "007" reserves 7 but stays "007".
    if (auto numeric = m3uNumericFileName(m3u::pathOf(url)); numeric && m_episodeIds.take(numeric->toLongLong()))
        episodeId = *numeric;
    else
        episodeId = QString::number(m_episodeIds.claim(url));

    Episode episode;
    episode.id = episodeId;
    episode.episodeNum = episodeNum;
    episode.title = parsed.episodeTitle ? *parsed.episodeTitle
                                        : QString::fromUtf16(kM3uEpisodeTitlePrefix) + QString::number(episodeNum);
    episode.containerExtension = m3u::extractExtension(url);
    episode.image = entry.logo;
    // An episode without a season mark goes into season 1.
    episode.season = parsed.season.value_or(1);
    episode.directUrl = url;
    m_buckets[found.value()].addEpisode(*episode.season, std::move(episode));
}

}  // namespace

namespace {

M3uCatalog parseM3uText(QStringView text, M3uEntrySink *sink)
{
    M3uParse parse(sink);
    return parse.run(m3uUnitsOf(text));
}

M3uCatalog parseM3uUtf8(QByteArrayView utf8, M3uEntrySink *sink)
{
    // Broken bytes read as the decoder's replacement characters, exactly as in decoded text.
    if (!utf8.isValidUtf8())
        return parseM3uText(fw::decodeUtf8Data(utf8), sink);
    // Well-formed bytes are parsed as they are, and only the fields of kept entries are decoded.
    M3uParse parse(sink);
    return parse.run(std::string_view(utf8.data(), std::size_t(utf8.size())));
}

}  // namespace

// What has to survive between two feed() calls: the parse itself, the unfinished line and whether
// an overlong line is being skipped.
struct M3uPlaylistReader::State {
    explicit State(M3uEntrySink *sink) : parse(sink) {}
    M3uParse parse;
    // the start of a line whose end has not arrived yet
    std::string carry;
    // inside an overlong line, up to its end
    bool skipping{false};
};

M3uPlaylistReader::M3uPlaylistReader(M3uEntrySink *sink) : m_state(std::make_unique<State>(sink)) {}

// Defined here because unique_ptr needs the complete State to delete it.
M3uPlaylistReader::~M3uPlaylistReader() = default;

void M3uPlaylistReader::takeLine(QByteArrayView line)
{
    if (line.size() > maxLineBytes) {
        m_state->parse.dropLongLine();
        return;
    }
    if (line.isValidUtf8()) {
        m_state->parse.streamLine(std::string_view(line.data(), std::size_t(line.size())));
    } else {
        // broken bytes read as the decoder's replacement characters, as a whole decoded text has them
        const QByteArray mended = fw::decodeUtf8Data(line).toUtf8();
        m_state->parse.streamLine(std::string_view(mended.constData(), std::size_t(mended.size())));
        // The waiting entry may point into the mended text, which ends with this block, so it is
        // copied here and not left to feed().
        m_state->parse.keepPending();
    }
}

void M3uPlaylistReader::feed(QByteArrayView bytes)
{
    State &s = *m_state;
    const char *pos = bytes.data();
    const char *const end = pos + bytes.size();
    const auto lineEnd = [end](const char *from) {
        while (from < end && *from != '\n' && *from != '\r')
            ++from;
        return from;
    };
    // a line break ends the line begun in an earlier piece; "\r\n" cut in two reads as an empty line
    if (s.skipping || !s.carry.empty()) {
        const char *stop = lineEnd(pos);
        if (!s.skipping) {
            // Checked before appending, so the carried text never grows beyond maxLineBytes
            // however long the line is.
            if (qsizetype(s.carry.size()) + (stop - pos) > maxLineBytes) {
                s.carry.clear();
                s.carry.shrink_to_fit();
                s.skipping = true;
                // Counted once, when the limit is passed; the rest of the line is skipped without
                // another count.
                s.parse.dropLongLine();
            } else {
                s.carry.append(pos, std::size_t(stop - pos));
            }
        }
        // The whole piece belonged to the unfinished line. No new line was read, so the waiting
        // entry still has the copy made by an earlier call.
        if (stop == end)
            return;
        if (!s.skipping) {
            takeLine(QByteArrayView(s.carry.data(), qsizetype(s.carry.size())));
            // The waiting entry may point into carry, so it is copied before carry is cleared.
            s.parse.keepPending();
            s.carry.clear();
        }
        s.skipping = false;
        pos = stop + 1;
    }
    // Lines that lie whole in this piece are read straight from the caller's bytes; only an
    // unfinished tail is copied.
    while (pos < end) {
        const char *stop = lineEnd(pos);
        if (stop == end) {
            if (end - pos > maxLineBytes) {
                // The tail is already too long, so it is dropped now and the next call skips on to
                // the line's end.
                s.skipping = true;
                s.parse.dropLongLine();
            } else {
                s.carry.assign(pos, std::size_t(end - pos));
            }
            break;
        }
        takeLine(QByteArrayView(pos, stop - pos));
        pos = stop + 1;
    }
    // The caller may release its bytes after this call, so the waiting entry must own its text by
    // now.
    s.parse.keepPending();
}

// Reads a last line that had no line break. An overlong line still being skipped was counted
// already and adds nothing. The catalog is moved out, so the reader is spent afterwards.
M3uCatalog M3uPlaylistReader::finish()
{
    State &s = *m_state;
    if (!s.skipping && !s.carry.empty())
        takeLine(QByteArrayView(s.carry.data(), qsizetype(s.carry.size())));
    s.carry.clear();
    s.skipping = false;
    return s.parse.finishStream();
}

M3uCatalog parseM3uPlaylist(QStringView text)
{
    return parseM3uText(text, nullptr);
}

M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8)
{
    return parseM3uUtf8(utf8, nullptr);
}

// Live and film records reach the sink one by one during the call; the returned catalog holds the
// series, the categories and the counters.
M3uCatalog parseM3uPlaylist(QStringView text, M3uEntrySink &sink)
{
    return parseM3uText(text, &sink);
}

M3uCatalog parseM3uPlaylistUtf8(QByteArrayView utf8, M3uEntrySink &sink)
{
    return parseM3uUtf8(utf8, &sink);
}

}  // namespace tavoro
