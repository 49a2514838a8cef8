#pragma once

// Compact JSON text with the keys in a given order. QJsonObject sorts its keys, but the
// record forms we persist and stamp have a fixed key order.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace tavoro {

void appendJsonValue(QByteArray &out, const QJsonValue &v);
// Writes the listed keys in that order (missing ones as null); other keys are left out.
QByteArray writeJsonOrdered(const QJsonObject &object, const QStringList &keyOrder);

}  // namespace tavoro
