#pragma once

// Guide text and guide times as providers send them: guide titles and descriptions in base64,
// times as epoch seconds, epoch milliseconds or local date-time text.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavoro {

// For the title and description of a guide answer, which panels send in base64; never for
// fields panels send as plain text.
QString decodeEpgDisplayText(QStringView text);
std::optional<QString> decodeEpgDisplayTextNullable(QStringView text);
std::optional<QDateTime> parseEpgTimestamp(const std::optional<QString> &text);
std::optional<double> epgProgress(const std::optional<QString> &start, const std::optional<QString> &end,
                                  const QDateTime &now);

}  // namespace tavoro
