// UTF-8 that is data (a stored value, a field or line of a received file), not a document: a
// leading U+FEFF is a character of the text, never a byte order mark to drop.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>

#include <optional>

class QJsonParseError;

namespace tavoro::fw {

// Invalid sequences become U+FFFD.
QString decodeUtf8Data(QByteArrayView bytes);
// None unless the bytes are strict UTF-8: no overlong forms, surrogates, code points above
// U+10FFFF or cut-off sequences.
std::optional<QString> decodeStrictUtf8Data(QByteArrayView bytes);
// QJsonDocument::fromJson, except that a text starting with U+FEFF keeps it (Qt drops it from
// texts without escapes). A byte order mark before the document is still skipped.
QJsonDocument parseJsonData(const QByteArray &json, QJsonParseError *error = nullptr);

} // namespace tavoro::fw
