// Bytes a Cast receiver sends on its TLS connection: length-prefixed frames, each a protobuf
// CastMessage. A decoded message encodes back to a message that decodes to the same texts.

#include "core/cast/cast_message_codec.h"
#include "fuzz_support.h"

using namespace tavoro::cast;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray b = tavoro::fuzz::bytes(data, size);
    CastFrameReader reader;
    // feed in uneven pieces, as TLS records arrive
    const qsizetype step = 1 + qsizetype(size % 37);
    for (qsizetype i = 0; i < b.size(); i += step) {
        reader.append(QByteArrayView(b).sliced(i, std::min(step, b.size() - i)));
        while (auto body = reader.next()) {
            tavoro::fuzz::check(body->size() <= CastFrameReader::kMaxFrameBytes, "frames are capped");
            CastMessage m;
            try {
                m = CastMessageCodec::decode(*body);
            } catch (const CastFormatError &) {
                continue;
            }
            m.payloadJson();
            const CastMessage again =
                CastMessageCodec::decode(CastMessageCodec::encode(m.sourceId, m.destinationId, m.nameSpace, m.payloadUtf8));
            tavoro::fuzz::check(again.sourceId == m.sourceId && again.destinationId == m.destinationId
                                    && again.nameSpace == m.nameSpace && again.payloadUtf8 == m.payloadUtf8,
                                "a decoded message round-trips");
        }
    }
    // the whole input as one body too
    try {
        CastMessageCodec::decode(b).payloadJson();
    } catch (const CastFormatError &) {
        // malformed text fields are expected input here
    }
    return 0;
}
