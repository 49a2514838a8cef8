// Small helpers for the fuzz entry points: quiet Qt logging, checks that stop the run with a
// message, and splitting one input into several texts.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavoro::fuzz {

// Parsers log what they skip; at millions of inputs a second that is only noise.
inline const bool kQtLogsQuiet = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
}();

// A property every input must keep; a failure is a finding like a crash.
inline void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input cut at its first `count - 1` NUL bytes; missing parts are empty.
inline QList<QString> texts(const std::uint8_t *data, std::size_t size, int count)
{
    QList<QByteArray> parts = bytes(data, size).split('\0');
    QList<QString> out;
    for (int i = 0; i < count; ++i) {
        if (i < count - 1 || parts.size() <= count)
            out.append(i < parts.size() ? QString::fromUtf8(parts[i]) : QString());
        else
            out.append(QString::fromUtf8(parts.mid(i).join('\0')));
    }
    return out;
}

}  // namespace tavoro::fuzz
