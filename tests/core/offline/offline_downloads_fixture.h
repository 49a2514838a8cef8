// A downloads notifier over a temporary store, a loopback panel serving a media file (Range, 206
// and 416 honoured), and helpers to drive profiles and wait for records.
#pragma once

#include "core/offline/offline_download_repository.h"
#include "core/offline/offline_download_slots.h"
#include "core/offline/offline_downloads.h"
#include "core/platform/playback_capability.h"
#include "core/storage/local_storage_provider.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "local_storage_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tavoro::testing {

// Gives the downloads tests a temporary store, a local panel and a provider container, joined so
// that the real notifier fetches real bytes. The media is generated by a fixed sequence, so each
// run serves the same content and a finished file can be checked by its hash. SetUp writes the
// media before the panel is pointed at it and saves credentials before the container exists;
// TearDown undoes this from the container outward. Tests switch profiles with activate and read
// results with stored, which looks at the store itself.
inline QByteArray mediaBytes(int size)
{
    QByteArray b;
    b.reserve(size);
    // The start value must not be zero: shifts and exclusive-ors of zero give zero again, and
    // every byte would be the same.
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b.append(char(x & 0xff));
    }
    // Needs at least one byte, so size must be 1 or more.
    b[0] = 'G'; // never an HLS playlist
    return b;
}

// Answers empty when the file cannot be opened, which no real hash equals, so a missing file fails
// the comparison.
inline QByteArray sha256Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

class OfflineDownloadsFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        source = mediaBytes(256 * 1024);
        mediaFile = dir.file("source.bin");
        QFile f(mediaFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(source);
        f.close();
        panel.setMediaFile(mediaFile);
        panel.route("GET", "/poster.jpg", fakes::FakeReply::bytes("JPEGDATA", "image/jpeg"));
        // Both profiles get the same panel account, so either can download, and request paths look
        // the same for both.
        for (const QString &p : {QStringLiteral("A"), QStringLiteral("B")})
            runTask(storage.saveCredential(credentialOf(panel), p));
        cells = std::make_unique<fw::ProviderContainer>(
            std::vector<fw::Override>{localStorageProvider.overrideWithValue(std::shared_ptr<LocalStorage>(&storage, [](auto *) {}))});
        keep = cells->listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
    }
    void TearDown() override
    {
        // The subscription goes before the container it belongs to, and the container before the
        // panel and the store that its transfers use.
        keep.close();
        cells.reset();
        panel.stop();
        LocalStorageFixture::TearDown();
    }

    void activate(const QString &profile)
    {
        cells->read(activeProfileIdProvider.notifier()).activate(profile, storage);
        // The condition is never true, so this is a fixed pause of 20 ms for work set off by the
        // switch.
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    OfflineDownloadsNotifier &notifier() { return cells->read(offlineDownloadsProvider.notifier()); }
    const QList<OfflineDownloadRecord> &visible() { return cells->read(offlineDownloadsProvider); }
    // Reads past the notifier, so records of a profile that is not active can be checked as well.
    std::optional<OfflineDownloadRecord> stored(const QString &profile, const QString &key)
    {
        return OfflineDownloadRepository(storage).get(profile, key);
    }
    // Returns false on timeout, so callers assert it. A missing record counts as not there yet.
    bool waitForStatus(const QString &profile, const QString &key, const QString &status,
                       std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        return waitUntil(
            [&] {
                const auto r = stored(profile, key);
                return r && r->status == status;
            },
            timeout);
    }
    static OfflineMovieRequest movie(qint64 id, const QString &ext = QStringLiteral("ts"))
    {
        return {.streamId = id, .name = QStringLiteral("Movie %1").arg(id), .poster = std::nullopt, .ext = ext};
    }
    QString root() const { return QDir(dir.path()).filePath(QStringLiteral("offline_media")); }
    // Media goes out slowly enough to act while it runs (256 KiB in ~2.5 s).
    void slowMedia() { panel.setMediaPace(8 * 1024, std::chrono::milliseconds(80)); }
    // Starts without waiting for the end of the transfer.
    void startDetached(QCoro::Task<> task)
    {
        // The task is moved into the wrapper's own parameter and lives as long as the wrapper
        // runs; dropping the returned QCoro task does not stop it.
        [](QCoro::Task<> t) -> QCoro::Task<> { co_await std::move(t); }(std::move(task));
    }

    // Declared before cells, which points to it without owning it, and so destroyed after it.
    LocalStorage storage;
    fakes::FakeXtreamPanel panel;
    QByteArray source;
    QString mediaFile;
    std::unique_ptr<fw::ProviderContainer> cells;
    fw::Subscription keep;
};

} // namespace tavoro::testing
