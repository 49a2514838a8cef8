#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavoro {

// Lenient readers for panel JSON: panels send numbers as strings and strings as numbers;
// a value of a kind that cannot be read gives the caller's default.
namespace jsonread {

std::optional<QString> optString(const QJsonValue &v);
QString string(const QJsonValue &v, const QString &fallback = {});
std::optional<qint64> optInt(const QJsonValue &v);
qint64 integer(const QJsonValue &v, qint64 fallback = 0);
std::optional<double> optDouble(const QJsonValue &v);
double number(const QJsonValue &v, double fallback = 0);
std::optional<bool> optBool(const QJsonValue &v);
bool boolean(const QJsonValue &v, bool fallback = false);

}  // namespace jsonread
}  // namespace tavoro
