// Generated provider catalogues for the M3U, grouping and build benchmarks: films and shows
// listed several times with language prefixes, quality tags, years and alias brackets.
#pragma once

#include "core/models/movie.h"
#include "core/models/series.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <random>

namespace catalogbench {

// Words made of two or three syllables, so titles rarely repeat by chance (as in a real library),
// with some common words shared across many titles.
inline QString randomWord(std::mt19937 &rng)
{
    static const char *common[] = {"night", "city", "dark", "love", "war", "star", "house", "dream", "blood",
                                   "world", "amour", "nuit", "ville", "guerre", "coeur", "roi", "monde"};
    static const char *syllables[] = {"ka", "lo", "mi", "ra", "ten", "sol", "vi", "dor", "ne", "pa", "ris", "tu",
                                      "ber", "gan", "li", "mo", "sa", "zen", "ko", "va", "ri", "fel", "do", "ma",
                                      "nor", "quin", "ta", "ex", "bri", "lu", "ven", "ar"};
    if (rng() % 5 == 0)
        return QString::fromUtf8(common[rng() % 17]);
    QString w;
    const int n = 2 + int(rng() % 2);
    for (int i = 0; i < n; ++i)
        w += QString::fromUtf8(syllables[rng() % 32]);
    return w;
}

inline QString randomTitle(std::mt19937 &rng)
{
    static const int lengths[] = {1, 2, 2, 3, 3, 3, 4, 5};
    QString out;
    const int n = lengths[rng() % 8];
    for (int i = 0; i < n; ++i) {
        if (i)
            out += u' ';
        QString w = randomWord(rng);
        w[0] = w[0].toUpper();
        out += w;
    }
    if (rng() % 8 == 0)
        out += QStringLiteral(" ") + QString::number(2 + rng() % 4);
    return out;
}

inline QString decoratedTitle(const QString &base, std::mt19937 &rng)
{
    static const char *prefixes[] = {"", "", "FR - ", "|EN| ", "VF - ", "DE: ", "4K-FR | ", "MULTI - "};
    static const char *suffixes[] = {"", "", " 4K", " MULTI", " VOSTFR", " [FHD]", " HDR", " (Backup)"};
    return QString::fromUtf8(prefixes[rng() % 8]) + base + QString::fromUtf8(suffixes[rng() % 8]);
}

inline QList<tavoro::Movie> generateMovies(int count)
{
    std::mt19937 rng(11);
    QList<tavoro::Movie> out;
    out.reserve(count);
    struct Film {
        QString title;
        int year;
    };
    std::vector<Film> films;
    while (out.size() < count) {
        if (films.empty() || rng() % 3 != 0) {
            films.push_back({randomTitle(rng), int(1960 + rng() % 65)});
        }
        const Film &f = films[rng() % films.size()];
        tavoro::Movie m;
        m.streamId = out.size() + 1;
        QString name = decoratedTitle(f.title, rng);
        if (rng() % 2)
            name += QStringLiteral(" (%1)").arg(f.year);
        m.name = name;
        m.categoryId = QString::number(rng() % 300);
        m.containerExtension = (rng() % 2) ? QStringLiteral("mkv") : QStringLiteral("mp4");
        if (rng() % 3 == 0)
            m.tmdbId = 1000 + qint64(std::hash<std::string>{}(f.title.toStdString()) % 500000);
        if (rng() % 4 == 0)
            m.year = QString::number(f.year);
        m.added = QString::number(1500000000 + rng() % 200000000);
        m.streamIcon = QStringLiteral("http://img.example.net/p/%1.jpg").arg(m.streamId);
        out.append(std::move(m));
    }
    return out;
}

inline QList<tavoro::Series> generateSeries(int count)
{
    std::mt19937 rng(13);
    QList<tavoro::Series> out;
    out.reserve(count);
    std::vector<QString> shows;
    while (out.size() < count) {
        if (shows.empty() || rng() % 3 != 0)
            shows.push_back(randomTitle(rng));
        tavoro::Series s;
        s.seriesId = out.size() + 1;
        s.name = decoratedTitle(shows[rng() % shows.size()], rng);
        s.categoryId = QString::number(rng() % 120);
        s.cover = QStringLiteral("http://img.example.net/s/%1.jpg").arg(s.seriesId);
        out.append(std::move(s));
    }
    return out;
}

// Writes records as JSON lines, a megabyte at a time.
template<typename T>
void writeJsonlRecords(const QString &path, const QList<T> &records)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray block;
    for (const T &r : records) {
        block += r.toJsonText();
        block += '\n';
        if (block.size() > (1 << 20)) {
            f.write(block);
            block.clear();
        }
    }
    f.write(block);
}

}  // namespace catalogbench
