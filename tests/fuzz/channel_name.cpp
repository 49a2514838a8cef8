// Live channel names as providers write them: the bare title, scope and country tags, brand keys
// and the tags that rank a channel's sources.

#include "core/catalog/catalog_variant_score.h"
#include "core/catalog/channel_brand_match.h"
#include "core/catalog/live_channel_title.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = fuzz::text(data, size);
    const QString title = normalizeLiveChannelTitle(name);
    liveChannelScopeTags(name);
    // the ranking's shortcut must agree with the whole tag list
    if (liveChannelFirstCountryTag(name) != liveChannelCountryTags(name).value(0))
        __builtin_trap();
    liveChannelOpeningCountry(name);
    livetitle::flagCountryCodes(name);
    for (const QString &tag : catalogvariant::collectLiveTags(name))
        liveLanguageTokenCode(cleanTag(tag));
    channelBrandKey(name);
    channelBrandMatchKey(name);
    catalogvariant::liveSignalsWithBareTitle(name, title);
    return 0;
}
