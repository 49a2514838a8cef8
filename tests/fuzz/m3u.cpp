// M3U playlists as providers send them: the UTF-8 reader must give what the text reader gives.

#include "core/catalog/m3u_parser.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray utf8 = fuzz::bytes(data, size);
    const M3uCatalog fromBytes = parseM3uPlaylistUtf8(utf8);
    const M3uCatalog fromText = parseM3uPlaylist(QString::fromUtf8(utf8));
    fuzz::check(fromBytes == fromText, "the UTF-8 and text readers agree");
    return 0;
}
