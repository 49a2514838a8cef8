// Start-up installs the lasting secret store: the account session of one run is there at the
// next, and its tokens are never written in the clear to a box file or a log.
#include "app/app_session.h"
#include "core/backend/backend_session_notifier.h"
#include "core/storage/local_storage.h"
#include "fake_tavoro_backend.h"
#include "framework/router.h"
#include "framework/secret_store.h"
#include "shared/router/app_redirect.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

QMutex g_logMutex;
QStringList g_log;

// Everything the run writes through Qt's message handler.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            QMutexLocker lock(&g_logMutex);
            g_log.append(message);
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString text() const
    {
        QMutexLocker lock(&g_logMutex);
        return g_log.join(QLatin1Char('\n'));
    }

private:
    QtMessageHandler m_previous{nullptr};
};

// Files under folder (except the secret store's own) whose bytes contain text.
QStringList filesContaining(const QString &folder, const QString &text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/secrets/")))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found.append(path);
    }
    return found;
}

} // namespace

constexpr auto kSecondStartHome = "TAVORO_TEST_SECOND_START_HOME";

// The second start runs in a process of its own, as a real one would: nothing of the first run's
// memory can help it. It checks the account session is there and the app goes on signed in.
TEST(AppSecretStoreSecondStart, FindsTheAccountSession)
{
    const QString home = qEnvironmentVariable(kSecondStartHome);
    if (home.isEmpty())
        GTEST_SKIP() << "started by AppSecretStore.AccountSessionOutlivesTheRunAndIsNeverKeptInTheClear";
    auto second = tavoro::openAppSession(home);
    const auto restored = second->storage().getBackendSession();
    ASSERT_TRUE(restored) << "the second start finds the account session";
    EXPECT_EQ(restored->refreshToken, qEnvironmentVariable("TAVORO_TEST_REFRESH_TOKEN"));
    tavoro::testing::runTask(second->bootstrap().restoreCredentials());
    EXPECT_TRUE(second->bootstrap().ready());
    second->bootstrap().router()->go(QString::fromLatin1(tavoro::approutes::home));
    EXPECT_EQ(second->bootstrap().router()->path(), QString::fromLatin1(tavoro::approutes::profilePicker));
}

TEST(AppSecretStore, AccountSessionOutlivesTheRunAndIsNeverKeptInTheClear)
{
    // no keyring answers, as on a build machine: the user-only file must keep the secrets
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavoro-test-bus");
    tavoro::fakes::FakeTavoroBackend backend;
    const auto account = backend.seedDemo(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("u"), QStringLiteral("panel-pass-Zq81"));
    qputenv("TAVORO_BACKEND_URL", backend.baseUrl().toUtf8());
    const std::unique_ptr<void, void (*)(void *)> unset(&backend, [](void *) {
        tavoro::testing::useClosedBackend();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    });
    ASSERT_FALSE(tavoro::fw::SecretStore::isInstalled());
    tavoro::testing::TempDir home;
    LogCapture log;

    QString refreshToken;
    QString accessToken;
    {
        auto first = tavoro::openAppSession(home.path());
        EXPECT_TRUE(tavoro::fw::SecretStore::isInstalled());
        auto &cells = first->container();
        tavoro::testing::runTask(cells.read(tavoro::backendSessionProvider.notifier()).login(account.email, account.password));
        tavoro::testing::runTask(first->bootstrap().restoreCredentials());
        const auto session = first->storage().getBackendSession();
        ASSERT_TRUE(session);
        refreshToken = session->refreshToken;
        accessToken = session->accessToken;
        ASSERT_FALSE(refreshToken.isEmpty());
    }
    EXPECT_FALSE(tavoro::fw::SecretStore::isInstalled()) << "the run's store goes with it";

    QProcess secondStart;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondStartHome), home.path());
    env.insert(QStringLiteral("TAVORO_TEST_REFRESH_TOKEN"), refreshToken);
    secondStart.setProcessEnvironment(env);
    secondStart.setProcessChannelMode(QProcess::MergedChannels);
    secondStart.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=AppSecretStoreSecondStart.*")});
    ASSERT_TRUE(secondStart.waitForFinished(60000));
    const QString output = QString::fromUtf8(secondStart.readAll());
    EXPECT_EQ(secondStart.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();

    const QString secretsFile = home.path() + QStringLiteral("/secrets/secrets.json");
    ASSERT_TRUE(QFile::exists(secretsFile));
    EXPECT_EQ(QFile::permissions(secretsFile), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser) << "0600";
    for (const QString &secret : {refreshToken, accessToken, QStringLiteral("panel-pass-Zq81")}) {
        EXPECT_EQ(filesContaining(home.path(), secret), QStringList()) << "a secret in the clear";
        EXPECT_FALSE(log.text().contains(secret)) << "a secret in the log";
        EXPECT_FALSE(output.contains(secret)) << "a secret in the second start's log";
    }
}
