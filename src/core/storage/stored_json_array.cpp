/*
 * Turns a stored preference into a JSON array, treating a throwing read, a missing value, empty
 * text and a parse error alike as an empty array.
 */
#include "stored_json_array.h"

#include "framework/utf8_data.h"

#include <QJsonDocument>

#include <exception>

namespace tavoro {

QJsonArray readStoredJsonArray(const std::function<std::optional<BoxValue>()> &read)
{
    std::optional<BoxValue> stored;
    try {
        stored = read();
    } catch (const std::exception &) {
        return {};
    }
    const auto text = stored ? stored->toText() : std::nullopt;
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = fw::parseJsonData(text->toUtf8(), &error);
    // Text such as {"a":1} parses without error but is an object, so it too gives an empty array.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    return doc.array();
}

} // namespace tavoro
