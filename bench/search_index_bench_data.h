// The search index files the search benchmarks load: `count` lines of three words of a
// sixteen-word list, so prefixes, typos and whole words all have their share of matches.
#pragma once

#include <QFile>
#include <QString>

namespace tavoro::bench {

inline const char *const kSearchWords[] = {"dark", "night", "return", "king", "lost", "city", "star", "blood",
                                           "ocean", "shadow", "fire", "winter", "empire", "ghost", "river", "storm"};

inline QString searchTitleAt(int i)
{
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kSearchWords[i % 16]), QLatin1String(kSearchWords[(i / 16) % 16]),
                                          QLatin1String(kSearchWords[(i / 256) % 16]));
}

inline void writeSearchIndex(const QString &path, int count, const char *idKey, const char *prefix)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += QStringLiteral("{\"%1\":%2,\"name\":\"%3%4 (%5)\",\"category_id\":\"%6\"}\n")
                   .arg(QLatin1String(idKey))
                   .arg(i + 1)
                   .arg(QLatin1String(prefix), searchTitleAt(i))
                   .arg(1950 + i % 75)
                   .arg(i % 40)
                   .toUtf8();
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
}

} // namespace tavoro::bench
