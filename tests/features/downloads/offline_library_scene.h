// A device with downloads of two profiles for the offline library's tests: films with artwork,
// a series over two seasons and episodes without a season, and the active profile's records.
#pragma once

#include "offline_downloads_fixture.h"

#include <QImage>
#include <QPainter>

namespace tavoro::testing {

// Builds records with film() and ep() and writes them with put() straight into the repository,
// past the notifier. Whoever calls put() after a profile is active must therefore have the
// notifier reload to see the record. Files and posters lie in root() under the record's inner key,
// such as "vod_101.ts" or "ep_201.poster".
class OfflineLibraryScene : public OfflineDownloadsFixture {
protected:
    // Works on its own copy and returns it with the extension and path filled in, so the caller's
    // record stays as it was. A file is created only for a completed record. A path that is
    // already set is kept.
    OfflineDownloadRecord put(const QString &profile, OfflineDownloadRecord r, bool withFile = true)
    {
        QDir().mkpath(root());
        r.ext = QStringLiteral("ts");
        if (!r.localPath)
            r.localPath = root() + QLatin1Char('/') + r.innerKey() + QStringLiteral(".ts");
        // The one-byte file is closed at the end of this block, before the record that points to
        // it is stored.
        if (withFile && r.isCompleted()) {
            QFile f(*r.localPath);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("G");
        }
        OfflineDownloadRepository(storage).put(profile, r.innerKey(), r);
        return r;
    }
    QString poster(const QString &key, QColor a, QColor b)
    {
        QImage image(144, 216, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 144, 216);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.fillRect(image.rect(), g);
        p.end();
        const QString path = root() + QLatin1Char('/') + key + QStringLiteral(".poster");
        // The folder is made here too, because film() draws its poster before put() has had a
        // chance to create it.
        QDir().mkpath(root());
        // The format is named because the suffix ".poster" does not tell QImage which one to
        // write.
        image.save(path, "PNG");
        return path;
    }
    OfflineDownloadRecord film(qint64 id, const QString &title, qint64 at, QColor a = Qt::darkBlue, QColor b = Qt::black)
    {
        OfflineDownloadRecord r;
        r.streamId = id;
        r.title = title;
        r.status = downloadstatus::completed;
        r.updatedAtMs = at;
        // The inner key is built from the stream id, so the id must be set first. The poster is on
        // the disk from here on, even if the record is never stored.
        r.posterLocalPath = poster(r.innerKey(), a, b);
        r.localPath = root() + QLatin1Char('/') + r.innerKey() + QStringLiteral(".ts");
        return r;
    }
    OfflineDownloadRecord ep(qint64 id, const QString &series, std::optional<qint64> season, std::optional<qint64> number,
                             const QString &title, qint64 at)
    {
        OfflineDownloadRecord r;
        // The kind decides the prefix of the inner key, "ep_" instead of "vod_", so it is set
        // before the path is built below.
        r.contentKind = downloadkind::seriesEpisode;
        r.streamId = id;
        r.seriesId = 500;
        r.seriesName = series;
        r.episodeTitle = title;
        r.title = series + QStringLiteral(" - ") + title;
        r.seasonNumber = season;
        r.episodeNumber = number;
        r.status = downloadstatus::completed;
        r.updatedAtMs = at;
        r.localPath = root() + QLatin1Char('/') + r.innerKey() + QStringLiteral(".ts");
        return r;
    }
    // Two films of profile A, one of B, the series "Dark" (two seasons and one episode without a
    // season) of A; A is active.
    void fillDevice()
    {
        auto first = film(101, QStringLiteral("The Long Voyage Home"), 50, QColor(40, 70, 140), QColor(10, 10, 30));
        put(QStringLiteral("A"), first);
        put(QStringLiteral("B"), film(102, QStringLiteral("Night Train to Lisbon"), 40, QColor(150, 60, 40), QColor(20, 10, 10)));
        put(QStringLiteral("A"), film(103, QStringLiteral("Amélie"), 30, QColor(40, 120, 60), QColor(10, 20, 10)));
        auto e1 = ep(201, QStringLiteral("Dark"), 1, 1, QStringLiteral("Secrets"), 20);
        e1.posterLocalPath = poster(e1.innerKey(), QColor(90, 90, 100), QColor(5, 5, 10));
        put(QStringLiteral("A"), e1);
        put(QStringLiteral("A"), ep(202, QStringLiteral("Dark"), 1, 2, QStringLiteral("Lies"), 19));
        put(QStringLiteral("A"), ep(203, QStringLiteral("Dark"), 2, 1, QStringLiteral("Beginnings and Endings"), 18));
        put(QStringLiteral("A"), ep(204, QStringLiteral("Dark"), std::nullopt, std::nullopt, QStringLiteral("Making of"), 17));
        // The profile becomes active after all records are stored, so that they are there when it
        // is loaded.
        activate(QStringLiteral("A"));
    }
};

} // namespace tavoro::testing
