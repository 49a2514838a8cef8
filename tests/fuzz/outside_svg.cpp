// SVG crests and artwork from outside: refused unless they draw from their own bytes; what
// passes decodes without reaching anything but those bytes.

#include "core/colors/outside_svg.h"
#include "core/colors/palette_image_source.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (isSelfContainedSvg(bytes))
        fuzz::check(bytes.contains("svg"), "only an svg document passes");
    (void)decodeImageAtWidth(bytes.left(64 * 1024), 64);
    return 0;
}
