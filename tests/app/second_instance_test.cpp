// Starting the app while another instance holds the stored data.
#include "app/app_entry.h"
#include "app/app_session.h"
#include "core/models/backend_session.h"
#include "core/storage/local_storage.h"
#include "framework/secret_store.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QMap<QString, QByteArray> secondInstanceFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.insert(f.fileName(), f.readAll());
    }
    return files;
}

QQuickItem *secondInstanceFind(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    if (match(item))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = secondInstanceFind(child, match))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(SecondInstance, SaysSoInADialogExitsAndLeavesTheStoreAsItIs)
{
    tavoro::testing::TempDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toUtf8());
    tavoro::fw::MemorySecretStore secrets;
    tavoro::fw::SecretStore::setInstance(&secrets);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);

    // the first instance's data, then its locks
    {
        auto session = tavoro::openAppSession(dataFolder);
        tavoro::BackendSession stored;
        stored.accessToken = QStringLiteral("a");
        stored.refreshToken = QStringLiteral("r");
        tavoro::testing::runTask(session->storage().saveBackendSession(stored));
    }
    // held as a running instance holds them: one lock file per box, beside its data
    std::vector<int> locks;
    QDirIterator boxes(dataFolder, {QStringLiteral("*.box")}, QDir::Files, QDirIterator::Subdirectories);
    while (boxes.hasNext()) {
        QString lockPath = boxes.next();
        lockPath.replace(lockPath.size() - 4, 4, QStringLiteral(".lock"));
        const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        locks.push_back(fd);
    }
    ASSERT_FALSE(locks.empty());
    const QMap<QString, QByteArray> before = secondInstanceFiles(dataFolder);

    // the dialog is answered as a user would: read, then closed
    QString shownText;
    bool closed = false;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *window = qobject_cast<QQuickWindow *>(w);
            if (!window || !window->isVisible() || closed)
                continue;
            QQuickItem *close = secondInstanceFind(window->contentItem(), [](QQuickItem *i) {
                return i->objectName() == QLatin1String("alreadyRunningClose");
            });
            if (!close)
                continue;
            if (QQuickItem *text = secondInstanceFind(window->contentItem(), [](QQuickItem *i) {
                    return i->property("text").toString().contains(QLatin1String("already open"));
                }))
                shownText = text->property("text").toString();
            closed = true;
            QMetaObject::invokeMethod(close, "clicked");
        }
    });
    user.start();
    // a start-up that never shows the dialog fails here instead of hanging
    QTimer::singleShot(15000, qApp, [] { QCoreApplication::exit(99); });

    const int exitCode = tavoro::appMain(*qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    user.stop();
    for (int fd : locks)
        ::close(fd);
    tavoro::fw::SecretStore::setInstance(nullptr);

    EXPECT_TRUE(closed) << "no dialog";
    EXPECT_EQ(shownText, QStringLiteral("TavoroTV is already open in another window. Close it there before starting it again."));
    EXPECT_EQ(exitCode, 1);
    // nothing of the first instance's data is reset, deleted or rewritten
    const QMap<QString, QByteArray> after = secondInstanceFiles(dataFolder);
    for (auto it = before.begin(); it != before.end(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
}
