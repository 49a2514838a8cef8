// The start-up live channel belongs to the profile session that opened it: a sign-out or a switch
// while it waits for the intro leaves the next session's screens and cells alone.
#include "core/arrangement/selected_live_category.h"
#include "core/catalog_state/catalog_list_cells.h"
#include "core/lifecycle/app_foreground.h"
#include "core/profile_switch/active_profile_session.h"
#include "core/storage/local_storage_provider.h"
#include "features/profiles/profile_app_hooks.h"
#include "features/profiles/startup_live_channel.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"

#include <QCoreApplication>

namespace tavoro::testing {
namespace {

using namespace std::chrono_literals;

// Holds one storage for the whole test. Only profile A gets a recent-channel list, so the last
// watched channel, stream 11, exists for the first session and this fixture writes none for B.
class StartupChannelSession : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        // Anna watched the news channel last
        storage.writePreference(QStringLiteral("profile:A:live_recent_stream_ids"), BoxValue(R"(["11"])"));
    }
    // The deleter does nothing because the fixture owns the storage as a plain member. A container
    // given this pointer must be gone before the fixture is, which holds for containers local to a
    // test body.
    std::shared_ptr<LocalStorage> shared() { return std::shared_ptr<LocalStorage>(&storage, [](auto *) {}); }
    // Moves the fake clock on in frames, letting queued events run between them.
    void pass(fw::FakeClock &clock, fw::Millis total)
    {
        // Time moves in whole frames, so a total is rounded up: 500 ms takes 32 steps and advances
        // 512 ms. Events run before each step, so that a resumed coroutine can start its next wait
        // before time moves on.
        for (fw::Millis gone{0}; gone < total; gone += 16ms) {
            QCoreApplication::processEvents();
            clock.advance(16ms);
        }
        // Runs what the last step queued, since the loop handles events only ahead of a step.
        QCoreApplication::processEvents();
    }

    LocalStorage storage;
};

TEST_F(StartupChannelSession, OpensOnlyInTheSessionThatAskedForIt)
{
    enum class During { nothing, switchToBert, signOut };
    // Each case has its own clock and cells, so a category or a finished intro from one cannot
    // leak into the next; the storage is shared by all three.
    for (const During during : {During::nothing, During::switchToBert, During::signOut}) {
        fw::ScopedFakeClock clock;
        fw::ProviderContainer cells({localStorageProvider.overrideWithValue(shared()),
                                     liveStreamsCatalogRawProvider.overrideWith([](fw::Ref &) -> QCoro::Task<QList<StreamItem>> {
                                         // Id 11 matches the entry stored for A, and category 7 is
                                         // what the undisturbed case expects to find selected.
                                         StreamItem news;
                                         news.streamId = 11;
                                         news.name = QStringLiteral("News 24");
                                         news.categoryId = QStringLiteral("7");
                                         co_return QList<StreamItem>{news};
                                     })});
        QStringList wentTo;
        QStringList pushed;
        auto hooks = cells.read(profileAppHooksProvider);
        hooks->go = [&](const QString &location) { wentTo << location; };
        hooks->push = [&](const QString &location) { pushed << location; };
        ActiveProfileSession session(cells);
        session.activate(QStringLiteral("A"));

        bool ended = false;
        // The lambda captures nothing and takes references as parameters: captures would live in
        // the temporary closure, which is gone once this statement ends, while the coroutine is
        // still suspended.
        auto opening = [](fw::ProviderContainer &c, bool &done) -> QCoro::Task<> {
            co_await openStartupLiveChannel(c, StartupLiveChannel::lastWatched());
            done = true;
        }(cells, ended);
        // the channel is found while the intro still plays
        pass(*clock, 500ms);
        // If the opening had already ended here, the switch or sign-out below would come too late
        // to test anything.
        ASSERT_FALSE(ended);
        if (during == During::switchToBert)
            session.activate(QStringLiteral("B"));
        else if (during == During::signOut)
            session.end();
        // The intro ends in all three cases, after the session change, so the waiting coroutine
        // resumes under the new state.
        cells.read(appIntroFinishedProvider.notifier()).markFinished();
        pass(*clock, 500ms);

        // An abandoned opening must still return rather than wait forever. The printed number
        // tells the case: 0 undisturbed, 1 switch, 2 sign-out.
        EXPECT_TRUE(ended) << int(during);
        if (during == During::nothing) {
            EXPECT_EQ(wentTo, QStringList{QStringLiteral("/live")});
            EXPECT_EQ(pushed.size(), 1);
            EXPECT_EQ(cells.read(selectedLiveCategoryProvider), QStringLiteral("7"));
        } else {
            EXPECT_TRUE(wentTo.isEmpty()) << int(during) << " " << wentTo.join(u',').toStdString();
            EXPECT_TRUE(pushed.isEmpty()) << int(during) << " " << pushed.join(u',').toStdString();
            EXPECT_FALSE(cells.read(selectedLiveCategoryProvider)) << int(during);
        }
        clock->releaseWaiters();
    }
}

} // namespace
} // namespace tavoro::testing
