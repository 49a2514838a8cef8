/*
 * Turns loosely typed JSON values into texts, numbers, maps and lists, giving none or an empty
 * container where a value does not fit. jsonText() is the common ground: the whole-number and
 * decimal readers fall back on it, so a number sent as text and a real number end up the same.
 * Numbers without an exact integer form get their text from writeJsNumberText(). Maps and lists
 * stand in for one another through jsonObjectEntriesInOrder(), which settles the order of a map's
 * entries.
 */
#include "json_read.h"

#include "text_utils.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <charconv>

#include <cmath>

namespace tavoro {

// Writes no terminating zero. The longest result is 25 bytes, within jsNumberTextMost: a sign,
// "0.", five zeros and 17 digits.
char *writeJsNumberText(char *out, double value)
{
    auto put = [&out](const char *text) {
        for (; *text; ++text)
            *out++ = *text;
        return out;
    };
    if (std::isnan(value))
        return put("NaN");
    if (std::isinf(value))
        return put(value > 0 ? "Infinity" : "-Infinity");
    // Catches -0.0 too, which the test below would not see as negative; to_chars would then put a
    // minus sign among the digits.
    if (value == 0)
        return put("0");
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    // shortest round-trip digits and exponent, e.g. "1.2345e+02"
    char e[jsNumberTextMost];
    const char *eEnd = std::to_chars(e, e + sizeof e, value, std::chars_format::scientific).ptr;
    char digits[20];
    int k = 0;
    const char *q = e;
    digits[k++] = *q++;
    if (*q == '.')
        for (++q; *q != 'e'; ++q)
            digits[k++] = *q;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so the plus is skipped: "e+02" is read from
    // "02", "e-07" from "-07".
    std::from_chars(q + (q[1] == '+' ? 2 : 1), eEnd, exponent);
    // n is where the decimal point falls, counted from the first of the k digits: 123.45 has the
    // digits 12345 and n = 3.
    const int n = exponent + 1;
    auto putDigits = [&out, &digits](int from, int to) {
        for (int i = from; i < to; ++i)
            *out++ = digits[i];
    };
    // All digits lie before the point, with zeros filling up to it: 1500 has the digits 15 and n =
    // 4, so two zeros follow. 1e21 has n = 22 and takes the exponent form.
    if (k <= n && n <= 21) {
        putDigits(0, k);
        for (int i = k; i < n; ++i)
            *out++ = '0';
    } else if (0 < n && n <= 21) {
        putDigits(0, n);
        *out++ = '.';
        putDigits(n, k);
    } else if (-6 < n && n <= 0) {
        *out++ = '0';
        *out++ = '.';
        // 0.00001 has n = -4: four zeros after the point, then the digit 1. At 1e-7 n is -6, which
        // goes to the exponent form.
        for (int i = 0; i < -n; ++i)
            *out++ = '0';
        putDigits(0, k);
    } else {
        putDigits(0, 1);
        if (k > 1) {
            *out++ = '.';
            putDigits(1, k);
        }
        *out++ = 'e';
        *out++ = n - 1 >= 0 ? '+' : '-';
        // Four bytes are enough, as a double's decimal exponent has at most three digits.
        out = std::to_chars(out, out + 4, std::abs(n - 1)).ptr;
    }
    return out;
}

QString jsNumberText(double value)
{
    char text[jsNumberTextMost];
    return QString::fromLatin1(text, writeJsNumberText(text, value) - text);
}

std::optional<QString> jsonText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = v.toDouble();
        const QVariant var = v.toVariant();
        // A value held as an integer is printed from its qint64; through the double,
        // 9007199254740993 would lose its last digit.
        if (var.typeId() == QMetaType::LongLong)
            return QString::number(var.toLongLong());
        return jsNumberText(d);
    }
    default:
        return std::nullopt;
    }
}

// An empty string is a text and is returned as such; the fallback is for values without one.
QString jsonTextOr(const QJsonValue &v, const QString &fallback)
{
    return jsonText(v).value_or(fallback);
}

std::optional<qint64> jsonWholeNumber(const QJsonValue &v)
{
    if (v.type() == QJsonValue::Double) {
        // integers beyond double precision arrive as qint64 and must not be rounded
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong)
            return var.toLongLong();
    }
    // Other numbers go through their text as well, so 42.5 gives none instead of being cut to 42.
    const auto text = jsonText(v);
    qint64 n = 0;
    if (text && textutil::parseDecimalInt(*text, &n))
        return n;
    return std::nullopt;
}

std::optional<double> jsonDecimal(const QJsonValue &v)
{
    if (v.type() == QJsonValue::Double)
        return v.toDouble();
    const auto text = jsonText(v);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // A boolean's text "true" fails here and gives none.
    const double d = textutil::trimmed(*text).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// The order of keys is their priority. An empty string, 0 or false counts as present and ends the
// search.
QJsonValue jsonFirstPresent(const QJsonObject &o, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull())
            return v;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// An empty optional becomes null, not Undefined: inserting Undefined into a QJsonObject would
// remove the key.
QJsonValue optionalToJson(const std::optional<QString> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue optionalToJson(const std::optional<qint64> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue optionalToJson(const std::optional<double> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

namespace {

// QJsonObject keeps keys sorted as text, not in the sender's order. Panels that send a map
// instead of a list key it by index, so all-numeric keys are put back in numeric order.
QList<QPair<QString, QJsonValue>> jsonObjectEntriesInOrder(const QJsonObject &o)
{
    QList<QPair<QString, QJsonValue>> out;
    out.reserve(o.size());
    bool allNumeric = true;
    for (auto it = o.begin(); it != o.end(); ++it) {
        out.append({it.key(), it.value()});
        qint64 n = 0;
        allNumeric = allNumeric && textutil::parseDecimalInt(it.key(), &n);
    }
    // Text order puts "10" before "2". A single key that is no integer leaves the whole map in
    // text order, and keys of equal value, such as "01" and "1", keep theirs.
    if (allNumeric) {
        std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
            qint64 x = 0;
            qint64 y = 0;
            textutil::parseDecimalInt(a.first, &x);
            textutil::parseDecimalInt(b.first, &y);
            return x < y;
        });
    }
    return out;
}

}  // namespace

// Other kinds look like an empty object here; asJsonMapOrNull() tells the two apart.
QJsonObject asJsonMap(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject();
}

std::optional<QJsonObject> asJsonMapOrNull(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return v.toObject();
}

// A map's keys are dropped and gaps close up: {"0":a,"10":c,"2":b} becomes [a,b,c].
QJsonArray asJsonList(const QJsonValue &v)
{
    if (v.isArray())
        return v.toArray();
    if (v.isObject()) {
        QJsonArray out;
        for (const auto &entry : jsonObjectEntriesInOrder(v.toObject()))
            out.append(entry.second);
        return out;
    }
    return {};
}

// A list's entries get their index as key, so [a,b] gives "0" with a and "1" with b, like a map
// keyed by index.
QList<QPair<QString, QJsonValue>> asJsonKeyedEntries(const QJsonValue &v)
{
    QList<QPair<QString, QJsonValue>> out;
    if (v.isObject()) {
        out = jsonObjectEntriesInOrder(v.toObject());
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            out.append({QString::number(i), a.at(i)});
    }
    return out;
}

}  // namespace tavoro
