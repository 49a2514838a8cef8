#pragma once

// Compact JSON text with the keys in a given order. QJsonObject sorts its keys, but the
// record forms we persist and stamp have a fixed key order.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavoro {

void appendJsonValue(QByteArray &out, const QJsonValue &v);
void appendJsonString(QByteArray &out, QStringView s);

// Writes one object's members straight from record fields, in call order.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(qsizetype reserve = 256);

    JsonObjectWriter &field(const char *key, QStringView value);
    JsonObjectWriter &field(const char *key, const std::optional<QString> &value);
    JsonObjectWriter &field(const char *key, qint64 value);
    JsonObjectWriter &field(const char *key, const std::optional<qint64> &value);
    JsonObjectWriter &field(const char *key, const std::optional<double> &value);
    JsonObjectWriter &field(const char *key, const QJsonValue &value);
    JsonObjectWriter &nullField(const char *key);

    QByteArray finish();

private:
    void key(const char *key);

    QByteArray m_out;
    bool m_first{true};
};
// Writes the listed keys in that order (missing ones as null); other keys are left out.
QByteArray writeJsonOrdered(const QJsonObject &object, const QStringList &keyOrder);

}  // namespace tavoro
