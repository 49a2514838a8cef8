#pragma once

// Lenient readers for provider and stored JSON. Panels send numbers as text and text as
// numbers; a value of a kind that cannot be read gives none, and callers apply defaults.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tavoro {

// A number as JavaScript and Dart print it: shortest digits, exponent only below 1e-6 or
// from 1e21 (0.00001, 1e-7, 100000000000000000000, 1e+21).
QString jsNumberText(double value);
// The same text written at out, which has room for jsNumberTextMost bytes; gives the end.
inline constexpr qsizetype jsNumberTextMost = 32;
char *writeJsNumberText(char *out, double value);

// The value's text form: texts as they are, numbers in decimal, booleans as true/false;
// none for a missing value, null, a list or an object.
std::optional<QString> jsonText(const QJsonValue &v);
QString jsonTextOr(const QJsonValue &v, const QString &fallback = {});
// The text parsed as a decimal integer (surrounding white space ignored); "42.0" gives none.
std::optional<qint64> jsonWholeNumber(const QJsonValue &v);
// The text parsed as a decimal number (surrounding white space ignored).
std::optional<double> jsonDecimal(const QJsonValue &v);
// The first key of the list whose value is present (not missing and not null).
QJsonValue jsonFirstPresent(const QJsonObject &o, std::initializer_list<const char *> keys);

QJsonValue optionalToJson(const std::optional<QString> &v);
QJsonValue optionalToJson(const std::optional<qint64> &v);
QJsonValue optionalToJson(const std::optional<double> &v);

QJsonObject asJsonMap(const QJsonValue &v);
std::optional<QJsonObject> asJsonMapOrNull(const QJsonValue &v);
QJsonArray asJsonList(const QJsonValue &v);
QList<QPair<QString, QJsonValue>> asJsonKeyedEntries(const QJsonValue &v);

}  // namespace tavoro
