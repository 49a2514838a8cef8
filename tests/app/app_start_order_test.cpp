// The order of a start: the window's first frame comes before the stored session is restored,
// so the pages the session opens are built under the intro, not in front of its first frame.
#include "app/app_bootstrap.h"
#include "app/app_entry.h"
#include "framework/secret_store.h"
#include "log_capture.h"
#include "qml_harness.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

TEST(AppStartOrder, TheSessionIsRestoredAfterTheFirstFrame)
{
    tavoro::testing::TempDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(home.path()).filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("TAVORO_AUDIO_OUTPUT", "null");
    tavoro::fw::MemorySecretStore secrets;
    tavoro::fw::SecretStore::setInstance(&secrets);

    std::optional<bool> readyAtFirstFrame;
    bool readyLater = false;
    QPointer<QQuickWindow> watched;
    // the window appears inside appMain: it is looked for until found
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (watched)
            return;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *window = qobject_cast<QQuickWindow *>(w);
            auto *bootstrap = window ? window->property("bootstrap").value<tavoro::AppBootstrap *>() : nullptr;
            if (!bootstrap)
                continue;
            watched = window;
            if (bootstrap->ready())
                readyAtFirstFrame = true; // ready before anything was drawn
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [&, bootstrap] {
                if (!readyAtFirstFrame)
                    readyAtFirstFrame = bootstrap->ready();
            }, Qt::DirectConnection);
            QObject::connect(bootstrap, &tavoro::AppBootstrap::readyChanged, bootstrap, [&, bootstrap] {
                if (bootstrap->ready() && readyAtFirstFrame) {
                    readyLater = true;
                    QCoreApplication::exit(0);
                }
            });
        }
    });
    look.start();
    // a start that never gets ready fails here instead of hanging
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });

    tavoro::testing::LogCapture log;
    QElapsedTimer wholeRun;
    wholeRun.start();
    const int exitCode = tavoro::appMain(*qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    const qint64 runMs = wholeRun.elapsed();
    look.stop();
    tavoro::fw::SecretStore::setInstance(nullptr);
    // an image the intro had just drawn is still cached, its texture with it
    tavoro::testing::freeLeftoverTextures();

    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(readyAtFirstFrame.has_value()) << "no frame drawn";
    EXPECT_FALSE(*readyAtFirstFrame);
    EXPECT_TRUE(readyLater);

    // the start-up times are counted from the call when nothing prepared the process before it
    const QRegularExpression cold(QStringLiteral("^\\[COLD\\] (storage open|views loaded|first frame) after (-?\\d+) ms$"));
    int times = 0;
    for (const QString &line : tavoro::testing::LogCapture::lines()) {
        const auto match = cold.match(line);
        if (!match.hasMatch())
            continue;
        ++times;
        const qint64 ms = match.captured(2).toLongLong();
        EXPECT_GE(ms, 0) << line.toStdString();
        EXPECT_LE(ms, runMs) << line.toStdString();
    }
    EXPECT_EQ(times, 3);
}
