// The lenient reading rules every sports answer of the backend shares: text form, https-only
// image links, ISO 8601 date-times, integers and decimals that may come as text, arrays that
// must be arrays when present.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavoro {

// A fixture without a usable kickoff: the one entry-level error; its entry is skipped.
class SportsFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key that must hold an array holds something else: the whole answer is unusable.
class SportsPayloadTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A country, competition, league or team code that may not go into a backend query.
class SportsCodeRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Letters, digits and "-" only (any letter case), at most 32: the only codes sent to the backend.
bool isSportsQueryCode(QStringView code);
// The code itself, or SportsCodeRefused.
const QString &checkedSportsQueryCode(const QString &code);

namespace sportsjson {

// Texts as they are, numbers in decimal, booleans as true/false; none for missing, null,
// arrays and objects.
std::optional<QString> textForm(const QJsonValue &value);
QString trimmed(const QJsonValue &value);
// The trimmed text only when it begins with "https://".
QString httpsUrl(const QJsonValue &value);
// ISO 8601 date or date-time ("T" or a blank between, optional seconds, fraction and zone; no
// zone is local time), in UTC; none when it does not read.
std::optional<QDateTime> dateTime(const QJsonValue &value);
// A whole number unchanged, another number truncated, else the text as a decimal integer, else 0.
qint64 lenientInt(const QJsonValue &value);
// A number, else the text as a decimal number, else 0.
double lenientDouble(const QJsonValue &value);
// The value of key when it is an array; empty when missing or null; SportsPayloadTypeError otherwise.
QJsonArray arrayAt(const QJsonObject &object, const QString &key);

} // namespace sportsjson

} // namespace tavoro
