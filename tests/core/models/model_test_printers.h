// Readable gtest output for Qt values used by the model tests.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Quotes mark where the text begins and ends, so trailing spaces and empty strings show in a
// failure.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u", ").toStdString() << ']'; }
inline void PrintTo(const QJsonObject &o, std::ostream *os)
{
    *os << QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

namespace std {
inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    // An absent value prints a bare none, while a present empty text prints as a pair of quotes,
    // so failures tell them apart.
    if (s)
        ::PrintTo(*s, os);
    else
        *os << "none";
}
}  // namespace std
