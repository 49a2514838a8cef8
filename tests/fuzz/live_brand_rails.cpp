// The live brand-rails record the app stored beside the catalogue and reads back at the next
// start: it must never name a channel the list does not hold, and a record it wrote reads back.

#include "core/discovery/live_brand_rails.h"
#include "fuzz_support.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QList<StreamItem> channels = [] {
        QList<StreamItem> out;
        for (qint64 id = 1; id <= 40; ++id) {
            StreamItem s;
            s.streamId = id;
            s.name = QStringLiteral("Channel %1").arg(id);
            out << s;
        }
        return out;
    }();
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    const QJsonValue value = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    if (const auto rails = liveBrandRailsFromJson(value, channels)) {
        for (const StreamItem &s : rails->popular)
            fuzz::check(s.streamId >= 1 && s.streamId <= 40, "a stored rail names only listed channels");
        fuzz::check(liveBrandRailsFromJson(liveBrandRailsToJson(*rails), channels) == rails, "a written record reads back");
    }
    return 0;
}
