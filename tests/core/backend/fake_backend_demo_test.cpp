// The fake backend program as a demo stack starts it: the machine-readable lines, then a
// sign-in with the printed account finds the two demo profiles and the panel playlist.
#include "backend_test_support.h"

#include <QProcess>

namespace tavoro::testing {
namespace {

TEST_F(BackendTest, DemoProgramPrintsItsAddressAndASignInFindsTheDemoAccount)
{
    QProcess program;
    program.start(QStringLiteral(TAVORO_FAKE_BACKEND_EXE),
                  {QStringLiteral("--demo"), QStringLiteral("--panel-url"), QStringLiteral("http://127.0.0.1:18555")});
    ASSERT_TRUE(program.waitForStarted());
    QStringList lines;
    ASSERT_TRUE(waitUntil([&] {
        lines += QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.size() >= 2;
    }));
    const QRegularExpression first(QStringLiteral("^TAVORO_FAKE_BACKEND url=(http://127\\.0\\.0\\.1:(\\d+)) port=\\2$"));
    const QRegularExpression second(QStringLiteral("^TAVORO_DEMO_ACCOUNT email=(\\S+) password=(\\S+)$"));
    const auto url = first.match(lines[0]);
    const auto account = second.match(lines[1]);
    ASSERT_TRUE(url.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(account.hasMatch()) << lines[1].toStdString();
    extraSecrets << account.captured(2);

    auto demoClient = std::make_shared<TavoroBackendClient>(url.captured(1), storage);
    run(demoClient->login(account.captured(1), account.captured(2)));
    const auto profiles = run(demoClient->listProfiles());
    ASSERT_EQ(profiles.size(), 2);
    EXPECT_TRUE(profiles[0].hasCredentials);
    EXPECT_FALSE(profiles[1].hasCredentials);
    const Credential playlist = run(demoClient->getProfileCredentials(profiles[0].id)).toCredential();
    EXPECT_EQ(playlist.baseUrl(), QStringLiteral("http://127.0.0.1:18555"));

    program.terminate();
    EXPECT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
} // namespace tavoro::testing
