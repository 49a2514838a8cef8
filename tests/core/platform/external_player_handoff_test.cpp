#include "core/platform/external_player_handoff.h"
#include "framework/clock.h"
#include "log_capture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QVariantList>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavoro;
using tavoro::testing::runTask;

namespace {

class ScriptedChannel final : public OpenWithChannel {
public:
    QCoro::Task<QVariant> invoke(QString method, QVariantMap arguments) override
    {
        calls.append({method, arguments});
        if (method == openwith::kListStreamPlayers && fileSeenWhileListing.isEmpty())
            fileSeenWhileListing = readFile(arguments.value(QStringLiteral("path")).toString());
        if (failWith)
            std::rethrow_exception(failWith);
        co_return method == openwith::kListStreamPlayers ? QVariant(players) : QVariant();
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariantList players;
    std::exception_ptr failWith;
    QList<std::pair<QString, QVariantMap>> calls;
    QByteArray fileSeenWhileListing;
};

class ScriptedUi final : public ExternalPlayerUi {
public:
    bool isAlive() const override { return alive; }
    void showMessage(const QString &text) override { messages << text; }
    void showNoExternalPlayer() override { messages << QStringLiteral("<noExternalPlayer>"); }
    QCoro::Task<std::optional<ExternalPlayerTarget>> pickTarget(QList<ExternalPlayerTarget> targets) override
    {
        offered = targets;
        if (pickIndex < 0 || pickIndex >= targets.size())
            co_return std::nullopt;
        co_return targets.at(pickIndex);
    }
    bool alive{true};
    int pickIndex{0};
    QStringList messages;
    QList<ExternalPlayerTarget> offered;
};

QVariantMap player(const QString &package, const QString &activity, const QVariant &label = {})
{
    QVariantMap m{{QStringLiteral("packageName"), package}};
    if (!activity.isNull())
        m.insert(QStringLiteral("activityName"), activity);
    if (label.isValid())
        m.insert(QStringLiteral("label"), label);
    return m;
}

class HandoffTest : public ::testing::Test {
protected:
    QString folder() const { return dir.file(QStringLiteral("handoff")); }
    QStringList filesLeft() const { return QDir(folder()).entryList(QDir::Files); }
    void run(const QString &url) { runTask(handoff.openStreamWithNativeAppPicker(ui, url)); }

    tavoro::testing::TempDir dir;
    fw::ScopedFakeClock clock;
    std::shared_ptr<ScriptedChannel> channel = std::make_shared<ScriptedChannel>();
    std::shared_ptr<ScriptedUi> ui = std::make_shared<ScriptedUi>();
    ExternalPlayerHandoff handoff{channel, HandoffPlaylistFile(folder())};
    const QString streamUrl = QStringLiteral("http://panel.example:8080/live/user/secret/42.ts");
};

} // namespace

TEST_F(HandoffTest, RejectedUrlsShowMessageAndWriteNoFile)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("rtmp://panel.example/live/42"), handoff::kInvalidUrl},
        {QString(), handoff::kNoStreamUrl},
        {QStringLiteral("http://panel.example/a.ts\r\n#EXTINF:-1,x\r\nfile:///etc/passwd"), handoff::kInvalidUrl},
        {QStringLiteral("not a url"), handoff::kInvalidUrl},
        {QStringLiteral("https:///nohost"), handoff::kInvalidUrl},
    };
    for (const auto &[url, message] : cases) {
        ui->messages.clear();
        run(url);
        EXPECT_EQ(ui->messages, QStringList{message}) << url.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder()) && !filesLeft().isEmpty());
    EXPECT_TRUE(channel->calls.isEmpty());
}

TEST_F(HandoffTest, ChosenPlayerOpensPrivatePlaylistThenItIsDeleted)
{
    channel->players = {player("org.mpv", "/usr/share/applications/mpv.desktop", QStringLiteral("mpv")),
                        player("no.activity", QString()),
                        player("org.vlc", "/usr/share/applications/vlc.desktop", QString())};
    ui->pickIndex = 1;
    run(streamUrl);
    ASSERT_EQ(ui->offered.size(), 2);
    EXPECT_EQ(ui->offered[1].label, QStringLiteral("org.vlc")) << "an empty label shows the identifier";
    ASSERT_EQ(channel->calls.size(), 2);
    const QString path = channel->calls[1].second.value(QStringLiteral("path")).toString();
    EXPECT_EQ(channel->calls[1].second.value(QStringLiteral("appPath")).toString(), QStringLiteral("/usr/share/applications/vlc.desktop"));
    EXPECT_EQ(channel->fileSeenWhileListing, QByteArray("#EXTM3U\r\n#EXTINF:-1,TavoroTV\r\n") + streamUrl.toUtf8() + "\r\n");

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    clock->advance(handoff::kDeleteAfterStart);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(HandoffTest, DismissedPickerOpensNothingAndLeavesNoFile)
{
    channel->players = {player("org.mpv", "/apps/mpv.desktop")};
    ui->pickIndex = -1;
    run(streamUrl);
    EXPECT_EQ(channel->calls.size(), 1);
    EXPECT_FALSE(channel->fileSeenWhileListing.isEmpty());
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(HandoffTest, NoUsablePlayerShowsTheNotice)
{
    channel->players = {player("only.package", QString()), QVariant(42)};
    run(streamUrl);
    EXPECT_EQ(ui->messages, QStringList{QStringLiteral("<noExternalPlayer>")});
    EXPECT_TRUE(ui->offered.isEmpty());
}

TEST_F(HandoffTest, ChannelFailuresBecomeMessages)
{
    struct Case { std::exception_ptr error; QString message; };
    const std::vector<Case> cases{
        {std::make_exception_ptr(PlatformChannelError(QStringLiteral("open_failed"), QStringLiteral("App is damaged"))), QStringLiteral("App is damaged")},
        {std::make_exception_ptr(PlatformChannelError(QStringLiteral("open_failed"), QString())), handoff::kErrorWhileOpening},
        {std::make_exception_ptr(std::runtime_error("No host answers")), handoff::kErrorWhileOpening},
    };
    for (const Case &c : cases) {
        ui->messages.clear();
        channel->failWith = c.error;
        run(streamUrl);
        EXPECT_EQ(ui->messages, QStringList{c.message});
    }
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(HandoffTest, GoneViewStopsSilently)
{
    ui->alive = false;
    channel->failWith = std::make_exception_ptr(std::runtime_error("x"));
    run(streamUrl);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST(HandoffPlaylistFile, LeftoversGoAtNextStartAndSameMillisecondReplaces)
{
    tavoro::testing::TempDir dir;
    const QString folder = dir.file(QStringLiteral("h"));
    HandoffPlaylistFile files(folder);
    const QString url = QStringLiteral("https://cdn.example/x.m3u8");
    const auto first = files.write(url, 1000);
    const auto second = files.write(url, 1000);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    ExternalPlayerHandoff restarted(std::make_shared<ScriptedChannel>(), HandoffPlaylistFile(folder));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST(HandoffPlaylistFile, AFileAnotherInstanceIsStillHandingOverStays)
{
    tavoro::testing::TempDir dir;
    HandoffPlaylistFile files(dir.file(QStringLiteral("h")));
    const qint64 now = 1'700'000'000'000;
    const auto fresh = files.write(QStringLiteral("https://cdn.example/a.m3u8"), now - 5'000);
    const auto old = files.write(QStringLiteral("https://cdn.example/b.m3u8"), now - 120'000);
    const auto future = files.write(QStringLiteral("https://cdn.example/c.m3u8"), now + 5'000);
    ASSERT_TRUE(fresh && old && future);
    QFile stray(dir.file(QStringLiteral("h/corvane_stream_x.m3u")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    EXPECT_EQ(files.removeLeftovers(now), 3);
    EXPECT_TRUE(QFile::exists(*fresh));
    EXPECT_FALSE(QFile::exists(*old));
    EXPECT_FALSE(QFile::exists(*future)) << "a clock set back leaves no file for ever";
}

TEST(HandoffPlaylistFile, RefusesAFolderThatIsASymlink)
{
    tavoro::testing::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("elsewhere")), dir.file(QStringLiteral("link"))));
    HandoffPlaylistFile files(dir.file(QStringLiteral("link")));
    EXPECT_FALSE(files.write(QStringLiteral("http://a.example/x.ts"), 1));
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("elsewhere"))).entryList(QDir::Files).isEmpty());
}

namespace {

TEST(HandoffClipboard, ACopiedAddressWithCredentialsSaysItHoldsThePassword)
{
    const std::vector<std::pair<const char *, bool>> cases{
        {"http://panel.example:8080/movie/anna/s3cret/42.mkv", true},
        {"http://panel.example/live/anna/s3cret/7.ts", true},
        {"http://panel.example/timeshift/anna/s3cret/60/2024-01-01:20-00/7.ts", true},
        {"http://anna:s3cret@cdn.example/stream.m3u8", true},
        {"http://panel.example/get.php?username=anna&password=s3cret&type=m3u", true},
        {"https://cdn.example/hls/master.m3u8?token=abc", true},
        {"https://cdn.example/hls/master.m3u8", false},
        {"http://cdn.example/movie/42.mp4", false},
    };
    for (const auto &[url, secret] : cases)
        EXPECT_EQ(streamUrlCarriesCredentials(QString::fromLatin1(url)), secret) << url;

    ScriptedUi ui;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard)
        clipboard->setText(QStringLiteral("before"));
    tavoro::testing::LogCapture::clear();
    tavoro::testing::LogCapture capture;
    const QString panelUrl = QStringLiteral("http://panel.example:8080/movie/anna/s3cret/42.mkv");
    copyStreamUrlToClipboard(&ui, panelUrl);
    EXPECT_EQ(ui.messages, QStringList{handoff::kLinkCopiedHoldsPassword});
    if (clipboard)
        EXPECT_EQ(clipboard->text(), panelUrl);
    ui.messages.clear();
    copyStreamUrlToClipboard(&ui, QStringLiteral("https://cdn.example/hls/master.m3u8"));
    EXPECT_EQ(ui.messages, QStringList{handoff::kLinkCopied});
    if (clipboard)
        EXPECT_EQ(clipboard->text(), QStringLiteral("https://cdn.example/hls/master.m3u8"));
    ui.messages.clear();
    // an empty address does nothing; a closed view still gets the copy but no message
    copyStreamUrlToClipboard(&ui, QString());
    EXPECT_TRUE(ui.messages.isEmpty());
    ui.alive = false;
    copyStreamUrlToClipboard(&ui, panelUrl);
    EXPECT_TRUE(ui.messages.isEmpty());
    if (clipboard)
        EXPECT_EQ(clipboard->text(), panelUrl);
    for (const QString &line : tavoro::testing::LogCapture::lines())
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << "the link is never logged: " << line.toStdString();
}

} // namespace
