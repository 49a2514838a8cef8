#include "features/cast/send_to_tv_view_model.h"

#include "core/backend/remote/remote_providers.h"
#include "shared/toast_service.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tavoro;
using namespace std::chrono_literals;

namespace {

struct SentRequest {
    QString target;
    QString profile;
    QJsonObject content;
};

// The lookup answers after `delay` on the fake clock with `snapshot`.
struct SendToTvFlow : ::testing::Test {
    fw::ScopedFakeClock clock;
    RemoteTargetsSnapshot snapshot;
    std::chrono::milliseconds delay{50ms};
    std::optional<QString> remoteProfile{QStringLiteral("rp-1")};
    bool refuse{false};
    QList<SentRequest> sent;
    std::unique_ptr<fw::ProviderContainer> cells;
    std::unique_ptr<SendToTvViewModel> vm;

    void open()
    {
        vm.reset();
        cells = std::make_unique<fw::ProviderContainer>(std::vector<fw::Override>{
            remoteTargetsProvider.overrideWith([this](fw::Ref &, fw::StreamSink<RemoteTargetsSnapshot> sink) {
                fw::Clock::instance().schedule(delay, [sink, s = snapshot] { sink.add(s); });
            }),
            activeRemoteProfileIdProvider.overrideWithValue(remoteProfile),
            remotePlaySenderProvider.overrideWithValue(RemotePlaySender([this](QString t, QString p, QJsonObject c) -> QCoro::Task<> {
                if (refuse)
                    throw std::runtime_error("HTTP 503");
                sent.append({t, p, c});
                co_return;
            })),
        });
        vm = std::make_unique<SendToTvViewModel>(*cells);
        vm->setProperty("location", QStringLiteral("/player/movie/7?ext=mkv&title=Heat&poster=&resume=60000"));
        vm->setProperty("mediaTitle", QStringLiteral("Heat"));
        ToastService::instance()->clear();
        vm->start();
    }
    void advance(std::chrono::milliseconds by)
    {
        clock->advance(by);
        QCoreApplication::processEvents();
    }
    static RemoteTarget target(const char *id, const char *name)
    {
        RemoteTarget t;
        t.deviceId = QString::fromLatin1(id);
        t.name = QString::fromLatin1(name);
        return t;
    }
};

} // namespace

TEST_F(SendToTvFlow, OneTargetKnownAtOnceGoesStraightToTheConfirmation)
{
    snapshot = {.status = RemoteTargetsStatus::ok, .targets = {target("tv-1", "Living Room")}};
    open();
    EXPECT_EQ(vm->phase(), "waiting") << "nothing shows for the first 200 ms";
    advance(60ms);
    EXPECT_EQ(vm->phase(), "confirm");
    EXPECT_EQ(vm->targetName(), "Living Room");
    advance(300ms);
    EXPECT_EQ(vm->phase(), "confirm") << "the searching panel never opened";

    QSignalSpy finished(vm.get(), &SendToTvViewModel::finished);
    vm->confirm();
    QCoreApplication::processEvents();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].target, "tv-1");
    EXPECT_EQ(sent[0].profile, "rp-1");
    EXPECT_EQ(sent[0].content, (QJsonObject{{"location", "/player/movie/7?ext=mkv&title=Heat&poster=&resume=60000"}, {"title", "Heat"}}));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(finished[0][1].toString().contains("Living Room"));
}

TEST_F(SendToTvFlow, ASlowLookupShowsTheSearchingPanelWhichTurnsIntoTheList)
{
    snapshot = {.status = RemoteTargetsStatus::ok, .targets = {target("a", "Kitchen"), target("b", "Bedroom"), target("c", "Den")}};
    delay = 500ms;
    open();
    advance(210ms);
    EXPECT_EQ(vm->phase(), "searching");
    advance(300ms);
    EXPECT_EQ(vm->phase(), "choose");
    EXPECT_TRUE(vm->listInLookupPanel());
    ASSERT_EQ(vm->targets().size(), 3);
    EXPECT_EQ(vm->targets()[1].toMap().value("name"), "Bedroom");
    vm->choose(1);
    EXPECT_EQ(vm->phase(), "confirm");
    EXPECT_EQ(vm->targetName(), "Bedroom");
}

TEST_F(SendToTvFlow, ManyTargetsKnownAtOnceOpenTheirOwnList)
{
    snapshot = {.status = RemoteTargetsStatus::ok, .targets = {target("a", "Kitchen"), target("b", "Bedroom")}};
    open();
    advance(60ms);
    EXPECT_EQ(vm->phase(), "choose");
    EXPECT_FALSE(vm->listInLookupPanel());
}

TEST_F(SendToTvFlow, NobodyToReceiveShowsTheHelpForWhy)
{
    struct Case {
        RemoteTargetsStatus status;
        const char *title;
    } cases[] = {
        {RemoteTargetsStatus::ok, "sendToTvNoTvTitle"},
        {RemoteTargetsStatus::noProfile, "sendToTvNoProfileTitle"},
        {RemoteTargetsStatus::unavailable, "sendToTvUnavailableTitle"},
    };
    for (const Case &c : cases) {
        snapshot = {.status = c.status, .targets = {}};
        open();
        advance(60ms);
        EXPECT_EQ(vm->phase(), "help") << c.title;
        EXPECT_EQ(vm->helpTitleKey(), c.title);
        QSignalSpy finished(vm.get(), &SendToTvViewModel::finished);
        vm->cancel();
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished[0][0].toBool());
    }
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(SendToTvFlow, ARefusedRequestSaysTheTvIsUnavailable)
{
    snapshot = {.status = RemoteTargetsStatus::ok, .targets = {target("tv-1", "Living Room")}};
    refuse = true;
    open();
    advance(60ms);
    QSignalSpy finished(vm.get(), &SendToTvViewModel::finished);
    vm->confirm();
    QCoreApplication::processEvents();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(ToastService::instance()->messageKey(), "sendToTvFailed");
}

TEST_F(SendToTvFlow, AProfileThatLostItsLinkSendsNothingAndSaysNothing)
{
    snapshot = {.status = RemoteTargetsStatus::ok, .targets = {target("tv-1", "Living Room")}};
    remoteProfile.reset();
    open();
    advance(60ms);
    QSignalSpy finished(vm.get(), &SendToTvViewModel::finished);
    vm->confirm();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(ToastService::instance()->showing());
}
