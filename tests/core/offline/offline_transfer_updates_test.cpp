// The engine's update stream and what it drives besides the records: the owner read back from a
// task's metadata, the notifications (language, throttled progress, replace and close), and the
// names of the engine's own files in the download folder.
#include "core/offline/offline_desktop_notifications.h"
#include "core/offline/offline_paths.h"
#include "core/offline/offline_transfer_updates.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

TEST(OfflineTaskMetadata, NamesTheOwningProfileOrNothing)
{
    EXPECT_EQ(profileIdFromTaskMetadata(offlineTaskMetadata("p-1")), "p-1");
    const struct {
        const char *metadata;
        std::optional<QString> profile;
    } cases[] = {
        {"", std::nullopt},
        {"not json", std::nullopt},
        {"[\"p\"]", std::nullopt},
        {"{\"profileId\": 7}", std::nullopt},
        {"{\"profileId\": \"\"}", std::nullopt},
        {"{\"other\": \"p\"}", std::nullopt},
        {"{\"profileId\": \"abc\", \"x\": 1}", QStringLiteral("abc")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(profileIdFromTaskMetadata(QString::fromUtf8(c.metadata)), c.profile) << c.metadata;
}

TEST(OfflineTaskMetadata, LiveStatusesAreTheUnfinishedOnes)
{
    using S = OfflineTaskStatus;
    for (const S s : {S::enqueued, S::running, S::waitingToRetry, S::paused})
        EXPECT_TRUE(isLiveTaskStatus(s));
    for (const S s : {S::complete, S::notFound, S::failed, S::canceled})
        EXPECT_FALSE(isLiveTaskStatus(s));
}

TEST(OfflineTransferUpdates, ListenersHearEachUpdateUntilTheyStop)
{
    QStringList heard;
    {
        OfflineTransferUpdatesListener a([&](const OfflineTaskUpdate &u) { heard << "a:" + u.taskId; });
        // a listener that stops listening while it is called does not break the round
        auto b = std::make_unique<OfflineTransferUpdatesListener>();
        *b = OfflineTransferUpdatesListener([&](const OfflineTaskUpdate &u) {
            heard << "b:" + u.taskId;
            b->close();
        });
        OfflineTransferUpdates::instance().publish({.taskId = "vod_1"});
        OfflineTransferUpdates::instance().publish({.taskId = "vod_2"});
    }
    OfflineTransferUpdates::instance().publish({.taskId = "vod_3"});
    EXPECT_EQ(heard, (QStringList{"a:vod_1", "b:vod_1", "a:vod_2"}));
}

TEST(OfflineNotificationLanguage, TheDeviceLanguageWhenSupportedElseFrench)
{
    const struct {
        const char *locale;
        const char *language;
    } cases[] = {{"ar_EG", "ar"}, {"de-AT", "de"}, {"en_US", "en"}, {"pt_BR", "pt"}, {"tr", "tr"}, {"ja_JP", "fr"},
                 {"iw_IL", "fr"}, {"C", "fr"},     {"", "fr"},       {"ru_RU.UTF-8", "ru"}};
    for (const auto &c : cases)
        EXPECT_EQ(offlineNotificationLanguage(QString::fromUtf8(c.locale)), c.language) << c.locale;
    const OfflineNotificationTexts en = offlineNotificationTexts("en");
    EXPECT_EQ(en.running, "Downloading {progress}");
    EXPECT_EQ(en.complete, "Download complete");
    EXPECT_NE(offlineNotificationTexts("fr").complete, en.complete);
}

class OfflineNotificationPresenterTest : public ::testing::Test {
protected:
    void SetUp() override { fw::Clock::setInstance(&clock); }
    void TearDown() override { fw::Clock::setInstance(nullptr); }
    void send(std::optional<OfflineTaskStatus> status, double progress = -1, const QString &key = "vod_1")
    {
        presenter.onUpdate({.taskId = key, .displayName = "Film " + key, .status = status, .progress = progress, .expectedBytes = 100});
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto &n : posted)
            out << n.taskId + " " + n.title;
        return out;
    }

    fw::FakeClock clock;
    QList<OfflineNotification> posted;
    OfflineNotificationPresenter presenter{offlineNotificationTexts("en"), [this](const OfflineNotification &n) { posted << n; }};
};

TEST_F(OfflineNotificationPresenterTest, ProgressAtMostOnceASecondThenTheOutcomeReplacesIt)
{
    using S = OfflineTaskStatus;
    send(S::enqueued);
    send(S::running);
    send(std::nullopt, 0.10);
    clock.advance(1000ms);
    send(std::nullopt, 0.204);
    send(std::nullopt, 0.30); // within the second: dropped
    clock.advance(1000ms);
    send(std::nullopt, 0.204); // the same percent: dropped
    send(S::paused);
    send(S::running);
    send(S::complete);
    send(std::nullopt, 0.9); // after the end: nothing
    EXPECT_EQ(titles(), (QStringList{"vod_1 Downloading", "vod_1 Downloading 20%", "vod_1 Paused: playback is using the connection",
                                     "vod_1 Downloading", "vod_1 Download complete"}));
    EXPECT_EQ(posted[1].percent, 20);
    EXPECT_EQ(posted.last().body, "Film vod_1");
    EXPECT_EQ(posted.last().kind, OfflineNotification::Kind::complete);
}

TEST_F(OfflineNotificationPresenterTest, FailureAndCancelEndTheNotificationAndUnknownTasksAreIgnored)
{
    using S = OfflineTaskStatus;
    send(S::complete, -1, "ep_9"); // never seen running
    send(S::running, -1, "ep_1");
    send(S::running, -1, "ep_2");
    send(S::failed, -1, "ep_1");
    send(S::canceled, -1, "ep_2");
    ASSERT_EQ(posted.size(), 4);
    EXPECT_EQ(posted[2].kind, OfflineNotification::Kind::error);
    EXPECT_EQ(posted[2].title, "Download failed");
    EXPECT_EQ(posted[3].kind, OfflineNotification::Kind::close);
    EXPECT_EQ(posted[3].taskId, "ep_2");
}

TEST(OfflineEngineFileName, OnlyTheEnginesOwnNames)
{
    for (const char *name : {"vod_12.mp4", "ep_3.mkv", "vod_1.poster", "ep_44.poster.Ab12cD", "vod_9.ts"})
        EXPECT_TRUE(isOfflineEngineFileName(QString::fromUtf8(name))) << name;
    for (const char *name : {"notes.txt", "vod_.mp4", "vod_1", "vod_1.mp4.part", "VOD_1.mp4", "my vod_1.mp4", "vod_1.poster.x",
                             "ep_1.a-b", "series_1.mp4", ".vod_1.mp4"})
        EXPECT_FALSE(isOfflineEngineFileName(QString::fromUtf8(name))) << name;
}

// The downloads ask at start-up, while the first frame is being made: the answer comes later,
// and a session without a bus address reads as having no service (no bus is autolaunched).
TEST(OfflineDesktopNotifications, AskingAnswersLaterAndABusWithoutAddressHasNoService)
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(OfflineDesktopNotifications::available());
    auto &notifications = OfflineDesktopNotifications::instance();
    const bool askedBefore = notifications.support().asked;
    notifications.ask();
    if (!askedBefore) {
        EXPECT_FALSE(notifications.support().asked) << "ask() answered before returning";
        EXPECT_TRUE(testing::waitUntil([&] { return notifications.support().asked; }));
        EXPECT_FALSE(notifications.support().available);
    }
    // posting without a service does nothing
    notifications.post({.taskId = QStringLiteral("vod_1"), .title = QStringLiteral("A film")});
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

} // namespace
} // namespace tavoro
