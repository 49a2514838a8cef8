// Child process of the restart test: opens the store in the given folder, starts one movie
// download from the given panel and prints the partial file's size until it is killed.
#include "core/offline/offline_downloads.h"
#include "core/storage/local_storage.h"
#include "framework/secret_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

using namespace tavoro;

// Opens the store, activates profile A, starts a single transfer and then reports the growth of
// its file from a timer. The steps before app.exec depend on their order: the secret store is set
// before the storage opens, and the profile is active before the download starts. After that the
// event loop carries both the transfer and the reports, and nothing here ends it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so three real ones make four.
    if (args.size() < 4)
        return 2;
    const QString folder = args.at(1);
    const QUrl media(args.at(2));
    const qint64 streamId = args.at(3).toLongLong();
    fw::MemorySecretStore secrets;
    fw::SecretStore::setInstance(&secrets);
    bool ready = false;
    // The folder is a parameter, not a capture: the coroutine keeps its parameters, while captures
    // would go with the temporary lambda at the first suspension.
    [](QString folder, bool &ready) -> QCoro::Task<> {
        co_await LocalStorage::init(folder);
        ready = true;
    }(folder, ready);
    // app.exec is not running yet, so events are pumped by hand until the coroutine has set the
    // flag.
    while (!ready)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    auto storage = std::make_shared<LocalStorage>();
    fw::ProviderContainer cells({localStorageProvider.overrideWithValue(storage),
                                 offlineStreamUrlResolverProvider.overrideWith([media](fw::Ref &) -> OfflineStreamUrlResolver {
                                     // The same address is returned for every profile and stream,
                                     // so no panel account has to be stored.
                                     return [media](const QString &, const OfflineStreamRef &) { return std::optional<QUrl>(media); };
                                 })});
    auto keep = cells.listen(offlineDownloadsProvider, [](const QList<OfflineDownloadRecord> &) {});
    cells.read(activeProfileIdProvider.notifier()).activate(QStringLiteral("A"), *storage);
    auto &downloads = cells.read(offlineDownloadsProvider.notifier());
    [](OfflineDownloadsNotifier &n, qint64 id) -> QCoro::Task<> {
        co_await n.startVodDownload({.streamId = id, .name = QStringLiteral("Movie"), .poster = std::nullopt, .ext = QStringLiteral("ts")});
    }(downloads, streamId);
    QTimer report;
    const QString file = QDir(folder).filePath(QStringLiteral("offline_media/vod_%1.ts").arg(streamId));
    QObject::connect(&report, &QTimer::timeout, [&] {
        // A new QFileInfo each time avoids a cached size; it reports 0 while the file does not
        // exist.
        std::printf("bytes %lld\n", static_cast<long long>(QFileInfo(file).size()));
        // Output to a pipe is held in a buffer, and lines still in it would be lost when the
        // process is killed.
        std::fflush(stdout);
    });
    report.start(30);
    return app.exec();
}
