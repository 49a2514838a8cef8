// The search index files the search benchmarks load: `count` lines of three words of a
// sixteen-word list, so prefixes, typos and whole words all have their share of matches.
#pragma once

#include "core/search/home_search_worker_state.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

// The three catalogues of the search benchmarks in `dir`: 200,000 films, 50,000 series and
// 100,000 channels.
inline SearchIndexConfig writeSearchCatalogues(const QTemporaryDir &dir)
{
    SearchIndexConfig config;
    config.signature = QStringLiteral("bench");
    config.moviesIndexPath = dir.filePath(QStringLiteral("movies.jsonl"));
    config.seriesIndexPath = dir.filePath(QStringLiteral("series.jsonl"));
    config.liveIndexPath = dir.filePath(QStringLiteral("live.jsonl"));
    writeSearchIndex(*config.moviesIndexPath, 200000, "stream_id", "");
    writeSearchIndex(*config.seriesIndexPath, 50000, "series_id", "");
    writeSearchIndex(*config.liveIndexPath, 100000, "stream_id", "FR: ");
    return config;
}

} // namespace tavoro::bench
