// What the resident catalogues say about the provider: the preferred language its film names
// are labelled in (by their language tags, else by their writing script) and the country and
// language markets its live channels serve, most represented first.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavoro {

enum class LabelScript { latin, cyrillic, arabic, greek, hebrew, thai, hangul, kana, han, devanagari, bengali, tamil, georgian, armenian };

// "pt-BR" -> "pt": trimmed, lower case, cut before "-" or "_".
QString languageBaseCode(const QString &code);
std::optional<LabelScript> dominantLabelScript(QStringView text);
// The first preferred language written in the script more than half of the scripted names use;
// Latin never decides.
std::optional<QString> labelLanguageFromScript(const QStringList &names, const QStringList &preferred);
// At most 500 names sampled evenly by position; recordAt gives the record at a position.
std::optional<QString> dominantLabelLanguage(qsizetype count, const std::function<QJsonObject(qsizetype)> &recordAt,
                                             const QStringList &preferred);
// Every scope tag of the channels, by how many channels carry it, ties in text order.
QStringList liveMarketRanking(qsizetype count, const std::function<QJsonObject(qsizetype)> &recordAt);

} // namespace tavoro
