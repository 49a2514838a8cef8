// Episode names of playlists and panels: "Show S01E02 Title", "Épisode 3", titles that repeat
// the show's name.

#include "core/catalog/m3u_parser.h"
#include "core/models/title_normalization.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = fuzz::texts(data, size, 2);
    const QString &name = parts[0];
    const m3u::ParsedEpisode parsed = m3u::parseEpisodeName(name);
    if (!m3u::hasEpisodePattern(name))
        fuzz::check(!parsed.season && !parsed.episode, "no pattern gives no season or episode");
    m3u::fallbackEpisodeNumber(name);
    m3u::slug(name);
    const IptvEpisodeTitleParts titled = parseIptvEpisodeTitleParts(name, parts[1]);
    fuzz::check(!titled.season || *titled.season >= 0, "a season is not negative");
    return 0;
}
