// Answers met while checking a provider: the sign-in answer's account refusal and the shape of a
// downloaded playlist body.

#include "core/api/xtream_client.h"
#include "core/api/xtream_panel_check.h"
#include "fuzz_support.h"

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::text(data, size);
    const auto body = describeM3uBody(text);
    fuzz::check(body.value(QStringLiteral("m3u_body_chars")) == QString::number(text.size()), "the count is the length");
    try {
        const QJsonValue answer = decodeXtreamJsonText(text);
        xtreamAccountRefusal(answer.toObject());
    } catch (const XtreamJsonFormatError &) {
    }
    return 0;
}
