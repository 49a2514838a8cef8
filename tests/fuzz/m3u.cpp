// M3U playlists as providers send them: the UTF-8 reader must give what the text reader gives,
// entries handed to a sink must be the listed ones in order, and the streaming reader must give
// the same wherever the bytes are cut (where the input holds well-formed UTF-8: broken bytes are
// mended line by line there).

#include "core/catalog/m3u_parser.h"
#include "fuzz_support.h"

using namespace tavoro;

namespace {

class CollectingSink : public M3uEntrySink {
public:
    void live(const StreamItem &item) override { lives.append(item); }
    void movie(const Movie &movie) override { movies.append(movie); }
    QList<StreamItem> lives;
    QList<Movie> movies;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray utf8 = fuzz::bytes(data, size);
    const M3uCatalog fromBytes = parseM3uPlaylistUtf8(utf8);
    const M3uCatalog fromText = parseM3uPlaylist(QString::fromUtf8(utf8));
    fuzz::check(fromBytes == fromText, "the UTF-8 and text readers agree");
    CollectingSink sink;
    M3uCatalog handed = parseM3uPlaylistUtf8(utf8, sink);
    fuzz::check(handed.live.isEmpty() && handed.movies.isEmpty(), "a sink's entries stay out of the lists");
    handed.live = sink.lives;
    handed.movies = sink.movies;
    fuzz::check(handed == fromBytes, "a sink gets the listed entries in order");
    if (QByteArrayView(utf8).isValidUtf8()) {
        // the piece size comes from the input, so every cut gets tried
        const qsizetype piece = 1 + qsizetype(size % 13);
        M3uPlaylistReader reader;
        for (qsizetype at = 0; at < utf8.size(); at += piece)
            reader.feed(QByteArrayView(utf8).sliced(at, std::min(piece, utf8.size() - at)));
        fuzz::check(reader.finish() == fromBytes, "the streaming reader reads as the whole text");
    }
    return 0;
}
