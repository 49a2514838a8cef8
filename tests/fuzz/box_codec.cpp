// Values of the box file format read from stored bytes: reading never goes past the bytes, and
// what was read writes back to bytes that read to the same thing.

#include "core/storage/box_codec.h"
#include "core/storage/box_errors.h"
#include "core/storage/credential_adapter.h"
#include "fuzz_support.h"

#include <vector>

using namespace tavoro;

namespace {

struct BoxFuzzEntry {
    BoxKey key;
    BoxValue value;
};

// Key and value pairs until the bytes run out or stop decoding.
std::vector<BoxFuzzEntry> readBoxEntries(const QByteArray &bytes)
{
    std::vector<BoxFuzzEntry> out;
    BoxReader reader(bytes.constData(), bytes.size());
    try {
        while (reader.remaining() > 0) {
            BoxKey key = reader.readKey();
            BoxValue value = reader.readValue();
            out.push_back({std::move(key), std::move(value)});
        }
    } catch (const BoxError &) {
    } catch (const BoxDecodeError &) {
    }
    return out;
}

QByteArray writeBoxEntries(const std::vector<BoxFuzzEntry> &entries)
{
    QByteArray out;
    BoxWriter writer(out);
    for (const auto &e : entries) {
        writer.writeKey(e.key);
        writer.writeValue(e.value);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    credentialrecord::registerAdapter();
    const std::vector<BoxFuzzEntry> entries = readBoxEntries(fuzz::bytes(data, size));
    const QByteArray written = writeBoxEntries(entries);
    const std::vector<BoxFuzzEntry> again = readBoxEntries(written);
    fuzz::check(again.size() == entries.size(), "every written entry reads back");
    fuzz::check(writeBoxEntries(again) == written, "written bytes read and write to themselves");
    for (const auto &e : entries) {
        e.value.toWholeNumber();
        BoxValue::fromVariant(e.value.toVariant());
        QByteArray frame;
        encodeBoxFrame(frame, e.key, &e.value);
        encodeBoxFrame(frame, e.key, nullptr);
    }
    return 0;
}
