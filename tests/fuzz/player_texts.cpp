// Texts the player reads from outside: the web page a provider sends instead of a video (its
// excerpt), and the titles and language tags of the tracks inside a stream.

#include "features/player/provider_error_page.h"
#include "features/player/track_preferences.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = fuzz::text(data, size);
    const QString excerpt = pageExcerpt(input);
    fuzz::check(excerpt.size() <= 243, "excerpt longer than 240 characters plus the ellipsis");

    const qsizetype cut = input.indexOf(QLatin1Char('\n'));
    const QString title = cut < 0 ? input : input.left(cut);
    const QString language = cut < 0 ? QString() : input.mid(cut + 1);
    const PlaybackTrack track{QStringLiteral("1"), title, language, false};
    fuzz::check(!playbackTrackLabel(track).isNull(), "no label");
    playbackTrackLanguageKey(track);
    if (const auto code = canonicalPlaybackLanguageCode(language))
        fuzz::check(code->size() == 2, "codes are two letters");
    return 0;
}
