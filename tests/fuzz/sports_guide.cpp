// Sports guide slices read back from disk: any text gives a slice or nothing, and a slice that
// is written again reads back the same.

#include "core/sports/sports_guide_store.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    const auto stored = decodeStoredSportsGuide(text, QStringLiteral("football|p|1@0|acct|1.0+1"));
    if (!stored)
        return 0;
    for (const XmltvProgramme &p : stored->programmes)
        fuzz::check(p.start.isValid() && p.stop.isValid(), "kept programmes have real instants");
    const QByteArray again = encodeStoredSportsGuide(QStringLiteral("k"), stored->readAtMicros, stored->programmes);
    const auto back = decodeStoredSportsGuide(again, QStringLiteral("k"));
    fuzz::check(back && back->programmes == stored->programmes && back->readAtMicros == stored->readAtMicros,
                "a written slice reads back the same");
    return 0;
}
