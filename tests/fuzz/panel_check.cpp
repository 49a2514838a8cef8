// Answers met while checking a provider: the sign-in answer's account refusal, the shape of a
// downloaded playlist body and the playlist probe reading a body in pieces.

#include "core/api/xtream_client.h"
#include "core/api/xtream_panel_check.h"
#include "fuzz_support.h"

#include <algorithm>

using namespace tavoro;

namespace {

// The probe's answer must not depend on where the reads were cut: the body is fed in pieces of
// sizes taken from its own bytes and compared with a look at the whole text.
void checkProbeCuts(const QByteArray &body)
{
    if (body.isEmpty())
        return;
    const qsizetype limit = 1 + std::uint8_t(body[0]);
    const QString whole = QString::fromUtf8(body);
    const bool expected = whole.first(std::min(limit, whole.size())).contains(QLatin1String("#EXTINF"));
    M3uProbeScan scan(limit);
    qsizetype at = 0;
    for (qsizetype i = 0; at < body.size(); ++i) {
        const qsizetype piece = 1 + std::uint8_t(body[i % body.size()]) % 64;
        scan.feed(QByteArrayView(body).sliced(at, std::min(piece, body.size() - at)));
        at += piece;
    }
    fuzz::check(scan.verdict() == expected, "the probe's answer does not depend on how the body was cut");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkProbeCuts(fuzz::bytes(data, size));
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
