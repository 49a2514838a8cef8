/*
 * Turns optional box values into plain numbers and text with a neutral default instead of an
 * error, and edits a BoxMap as an ordered list of pairs searched by key.
 */
#include "history_values.h"

#include "core/models/loose_values.h"
#include "core/models/whole_number.h"
#include "core/storage/local_storage.h"

#include <cmath>

namespace tavoro::historyvalues {

qint64 readInt(const std::optional<BoxValue> &value)
{
    if (!value)
        return 0;
    return readIntValue(value->toVariant());
}

double readDouble(const std::optional<BoxValue> &value)
{
    if (!value)
        return 0;
    return readDoubleValue(value->toVariant());
}

QString readText(const std::optional<BoxValue> &value)
{
    if (!value)
        return {};
    if (auto t = value->toText())
        return *t;
    if (auto i = value->toInt())
        return QString::number(*i);
    if (auto d = value->toNumber())
        return QString::number(*d);
    return {};
}

void setMember(BoxMap &map, const QString &key, const BoxValue &value)
{
    for (auto &entry : map) {
        if (entry.first.toText() == key) {
            entry.second = value;
            return;
        }
    }
    // Reached only when no key matched, so setting the same member twice does not add it twice.
    map.emplace_back(BoxValue(key), value);
}

QVariantMap toVariantMap(const BoxMap &map)
{
    QVariantMap out;
    for (const auto &[k, v] : map) {
        if (auto key = k.toText())
            out.insert(*key, v.toVariant());
    }
    return out;
}

qint64 roundHalfAway(double value)
{
    // Takes 2.5 to 3 and -2.5 to -3; where truncatedWholeNumber gives no value, the result is 0.
    return truncatedWholeNumber(std::round(value)).value_or(0);
}

} // namespace tavoro::historyvalues
