// Download records read back from the box after a crash, an older or newer version or a hand
// edit: any map must read as a record or fail with the record's own type error, and a record
// read once must write and read back the same.

#include "core/offline/offline_download_record.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace tavoro;

namespace {

void readStored(const BoxValue &value)
{
    try {
        const OfflineDownloadRecord record = OfflineDownloadRecord::fromBox(value, 1);
        fuzz::check(OfflineDownloadRecord::fromBox(record.toBox(), 2) == record, "a written record reads back");
        (void)OfflineEpisodeIdentity::of(record);
        (void)record.innerKey();
    } catch (const OfflineRecordTypeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (doc.isObject())
        readStored(BoxValue::fromVariant(doc.toVariant()));
    for (const QJsonValue &v : doc.array())
        readStored(BoxValue::fromVariant(v.toVariant()));
    return 0;
}
