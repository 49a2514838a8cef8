// Readable gtest output for the Qt values the catalogue tests compare.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u", ").toStdString() << ']'; }
inline void PrintTo(const QList<qint64> &l, std::ostream *os)
{
    *os << '[';
    // The separator goes before each element but the first, so {1, 2} prints as [1, 2] and an
    // empty list as [].
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << l[i];
    *os << ']';
}

namespace std {
inline void PrintTo(const std::optional<QString> &s, std::ostream *os)
{
    // A present value prints in quotes, which tells the text "none" from an absent one.
    if (s)
        ::PrintTo(*s, os);
    else
        *os << "none";
}
}  // namespace std
