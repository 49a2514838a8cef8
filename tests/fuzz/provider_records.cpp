// Panel answers: the body decoded as the client decodes it, then read into every record the
// panel's actions give (lists of channels, films and shows, categories, details, sign-in).

#include "core/api/xtream_client.h"
#include "core/api/xtream_service.h"
#include "core/models/json_read.h"
#include "fuzz_support.h"

using namespace tavoro;

namespace {

// Lone surrogates are written as U+FFFD, so the check is that writing again changes nothing.
template<typename Record>
void checkWrittenRecordReadsBack(const Record &record)
{
    const QByteArray written = record.toJsonText();
    const QJsonDocument doc = QJsonDocument::fromJson(written);
    fuzz::check(doc.isObject() && Record::fromJson(doc.object()).toJsonText() == written, "a written record reads back");
}

void readProviderObject(const QJsonObject &o)
{
    checkWrittenRecordReadsBack(Category::fromJson(o));
    checkWrittenRecordReadsBack(Episode::fromJson(o));
    MovieInfo::fromJson(o);
    SeriesInfo::fromJson(o, 1);
    ShortEpgListing::fromJson(o);
    CatchupProgramme::fromJson(o);
    Movie::discoveryFields(o);
    Series::discoveryFields(o);
    const XtreamAccountInfo account = XtreamAccountInfo::fromAuthenticatePayload(o);
    fuzz::check(account.maxConnections.value_or(0) >= 0 && account.activeConnections.value_or(0) >= 0,
                "connection counts are not negative");
    CatchupPanelInfo::fromAuthenticatePayload(o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QJsonValue body;
    try {
        body = decodeXtreamJsonText(fuzz::text(data, size));
    } catch (const XtreamJsonFormatError &) {
        return 0;
    }
    if (body.isObject())
        readProviderObject(body.toObject());
    const QJsonArray list = asJsonList(body);
    decodeXtreamListSync<StreamItem>(list);
    decodeXtreamListSync<Movie>(list);
    decodeXtreamListSync<Series>(list);
    for (const QJsonValue &entry : list)
        if (entry.isObject())
            readProviderObject(entry.toObject());
    return 0;
}
