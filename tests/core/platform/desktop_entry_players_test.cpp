#include "core/platform/desktop_entry_players.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

void writeDesktop(const QString &path, const QByteArray &body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
}

class DesktopPlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        userApps = dir.file(QStringLiteral("user/applications"));
        systemApps = dir.file(QStringLiteral("system/applications"));
        QDir().mkpath(userApps);
        QDir().mkpath(systemApps);
        writeDesktop(systemApps + "/mpv.desktop",
                     "[Desktop Entry]\nType=Application\nName=mpv Media Player\n"
                     "Exec=sh --player-operation-mode=pseudo-gui -- %U\nMimeType=video/mp4;audio/x-mpegurl;\n");
        writeDesktop(systemApps + "/vlc.desktop",
                     "[Desktop Entry]\nType=Application\nName=VLC\nExec=\"sh\" --started-from-file \"--title=%c x\" %i\n"
                     "MimeType=application/vnd.apple.mpegurl;\n[Desktop Action new]\nExec=other\n");
        writeDesktop(systemApps + "/editor.desktop",
                     "[Desktop Entry]\nType=Application\nName=Editor\nExec=sh %F\nMimeType=text/plain;\n");
        writeDesktop(systemApps + "/broken.desktop",
                     "[Desktop Entry]\nType=Application\nName=Broken\nExec=\"sh %U\nMimeType=video/mp4;\n");
        writeDesktop(systemApps + "/old.desktop",
                     "[Desktop Entry]\nType=Application\nName=Old\nExec=sh %U\nMimeType=video/mp4;\n");
        // The user's copy hides the system one.
        writeDesktop(userApps + "/old.desktop", "[Desktop Entry]\nType=Application\nName=Old\nHidden=true\nExec=sh\n");
    }

    LinuxOpenWithChannel channel()
    {
        return LinuxOpenWithChannel({userApps, systemApps}, [this](const QString &program, const QStringList &args) {
            launched.append({program, args});
            return true;
        });
    }

    tavoro::testing::TempDir dir;
    QString userApps, systemApps;
    QList<std::pair<QString, QStringList>> launched;
};

} // namespace

TEST(DesktopExec, SplitsByQuotingRules)
{
    EXPECT_EQ(*splitDesktopExec(QStringLiteral("mpv --a \"b c\" \"d\\\"e\" %U")),
              (QStringList{"mpv", "--a", "b c", "d\"e", "%U"}));
    EXPECT_FALSE(splitDesktopExec(QStringLiteral("mpv \"open")));
}

TEST_F(DesktopPlayersTest, ListsOnlyPlayersOfVideoOrPlaylists)
{
    auto ch = channel();
    const QVariantList list = runTask(ch.invoke(openwith::kListStreamPlayers, {{QStringLiteral("path"), QStringLiteral("/tmp/x.m3u")}})).toList();
    QStringList ids;
    for (const QVariant &v : list)
        ids << v.toMap().value(QStringLiteral("packageName")).toString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("mpv.desktop"), QStringLiteral("vlc.desktop")}));
    EXPECT_EQ(list[0].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("mpv Media Player"));
    EXPECT_EQ(list[0].toMap().value(QStringLiteral("activityName")).toString(), systemApps + "/mpv.desktop");
}

TEST_F(DesktopPlayersTest, OpensWithAnArgumentListNeverAShell)
{
    auto ch = channel();
    const QString file = QStringLiteral("/tmp/my list; rm -rf ~ $(x).m3u");
    runTask(ch.invoke(openwith::kOpenWithApplication,
                      {{QStringLiteral("path"), file}, {QStringLiteral("appPath"), systemApps + "/mpv.desktop"}}));
    ASSERT_EQ(launched.size(), 1);
    EXPECT_TRUE(launched[0].first.endsWith(QLatin1String("/sh")));
    EXPECT_EQ(launched[0].second, (QStringList{"--player-operation-mode=pseudo-gui", "--", file}));

    runTask(ch.invoke(openwith::kOpenWithApplication,
                      {{QStringLiteral("path"), file}, {QStringLiteral("appPath"), systemApps + "/vlc.desktop"}}));
    EXPECT_EQ(launched[1].second, (QStringList{"--started-from-file", "--title= x", file}));
}

TEST_F(DesktopPlayersTest, RefusesUnlistedApplicationsAndMissingArguments)
{
    auto ch = channel();
    auto code = [&](const QVariantMap &args) {
        try {
            runTask(ch.invoke(openwith::kOpenWithApplication, args));
        } catch (const PlatformChannelError &e) {
            return e.code();
        }
        return QStringLiteral("ok");
    };
    EXPECT_EQ(code({{QStringLiteral("path"), QStringLiteral("/tmp/a.m3u")}, {QStringLiteral("appPath"), systemApps + "/editor.desktop"}}),
              QStringLiteral("open_failed"));
    EXPECT_EQ(code({{QStringLiteral("path"), QStringLiteral("/tmp/a.m3u")}, {QStringLiteral("appPath"), QStringLiteral("/bin/sh")}}),
              QStringLiteral("open_failed"));
    EXPECT_EQ(code({{QStringLiteral("path"), QStringLiteral("/tmp/a.m3u")}}), QStringLiteral("bad_args"));
    EXPECT_TRUE(launched.isEmpty());
    try {
        runTask(ch.invoke(openwith::kListStreamPlayers, {}));
        FAIL();
    } catch (const PlatformChannelError &e) {
        EXPECT_EQ(e.code(), QStringLiteral("bad_args"));
    }
}
