// The player notifier in a cell container over a started LocalStorage (profile p1), a fake
// clock, a panel account on a closed loopback port, a fixed catalogue, a scripted network
// probe and fake engines.
#pragma once

#include "core/api/xtream_providers.h"
#include "core/storage/local_storage.h"
#include "core/storage/local_storage_provider.h"
#include "fake_playback_engine.h"
#include "features/player/player_catalog.h"
#include "features/player/player_cells.h"
#include "features/player/player_notifier.h"
#include "features/player/stream_connectivity.h"
#include "local_storage_fixture.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

#include <functional>
#include <vector>

namespace tavoro::testing {

class PlayerFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
        makeContainer();
    }
    void TearDown() override
    {
        // waits on the fake clock (a health probe's retry) end while the cells they belong to
        // still exist, instead of staying parked past the clock
        clock->releaseWaiters();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        container.reset();
        LocalStorageFixture::TearDown();
    }

    void makeContainer()
    {
        std::vector<fw::Override> overrides{
            localStorageProvider.overrideWithValue(storage),
            playerCatalogProvider.overrideWithValue(std::static_pointer_cast<PlayerCatalog>(catalog)),
            streamConnectivityCheckProvider.overrideWithValue([this](QString) -> QCoro::Task<StreamConnectivity> {
                ++checks;
                co_return network;
            }),
            playbackEngineFactoryProvider.overrideWithValue(PlaybackEngineFactory(
                [this](AudioPreset, SubtitleSize, const PlaybackEngineOptions &options) -> std::unique_ptr<PlaybackEngine> {
                    auto engine = std::make_unique<FakePlaybackEngine>();
                    engines.emplace_back(engine.get());
                    engineOptions.push_back(options);
                    if (onEngine)
                        onEngine(*engine, int(engines.size()) - 1);
                    return engine;
                },
                [this] {
                    ++engineLoads;
                    return engineLoad ? engineLoad() : QtFuture::makeReadyFuture(true);
                },
                enginePrepare ? PlaybackEngineFactory::Prepare([this](const PlaybackEngineOptions &options) {
                    ++enginePreparations;
                    return enginePrepare(options);
                })
                              : PlaybackEngineFactory::Prepare())),
        };
        overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
        container = std::make_unique<fw::ProviderContainer>(std::move(overrides));
        setCredential(Credential::fromXtreamInput(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("anna"),
                                                  QStringLiteral("pw")));
    }
    void setCredential(const Credential &credential) { container->read(credentialProvider.notifier()).set(credential); }

    PlayerNotifier &player() { return container->read(playerProvider.notifier()); }
    const std::optional<PlayerState> &state() { return container->read(playerProvider); }
    FakePlaybackEngine *engine(int i) { return i < int(engines.size()) ? engines[i].data() : nullptr; }
    FakePlaybackEngine *current() { return qobject_cast<FakePlaybackEngine *>(player().engine()); }
    QString urlOf(const QString &kind, qint64 id, const QString &ext) const
    {
        return QStringLiteral("http://127.0.0.1:9/%1/anna/pw/%2.%3").arg(kind).arg(id).arg(ext);
    }

    // Runs the task while moving the fake clock in steps, for opens that wait on time-outs.
    template<typename T>
    void drive(QCoro::Task<T> task, fw::Millis step = fw::Millis(1000), int steps = 120)
    {
        bool done = false;
        std::exception_ptr error;
        auto wrapper = [](QCoro::Task<T> t, bool &d, std::exception_ptr &e) -> QCoro::Task<> {
            try {
                co_await std::move(t);
            } catch (...) {
                e = std::current_exception();
            }
            d = true;
        };
        auto w = wrapper(std::move(task), done, error);
        for (int i = 0; i < steps && !done; ++i) {
            waitUntil([&] { return done; }, std::chrono::milliseconds(20));
            if (!done)
                clock->advance(step);
        }
        waitUntil([&] { return done; }, std::chrono::milliseconds(200));
        if (!done)
            throw std::runtime_error("task did not finish");
        if (error)
            std::rethrow_exception(error);
    }

    // a test's own cells, set before SetUp
    std::vector<fw::Override> extraOverrides;
    fw::ScopedFakeClock clock;
    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    std::shared_ptr<FixedPlayerCatalog> catalog{std::make_shared<FixedPlayerCatalog>()};
    std::unique_ptr<fw::ProviderContainer> container;
    std::vector<QPointer<FakePlaybackEngine>> engines;
    std::vector<PlaybackEngineOptions> engineOptions;
    std::function<void(FakePlaybackEngine &, int)> onEngine;
    // What the engines wait for before each is made (loaded at once when unset), and how often
    // they asked.
    std::function<QFuture<bool>()> engineLoad;
    int engineLoads{0};
    // the factory's preparation, when set before the container is made
    PlaybackEngineFactory::Prepare enginePrepare;
    int enginePreparations{0};
    // What the recovery's connectivity probe answers, and how often it was asked.
    StreamConnectivity network{StreamConnectivity::online};
    int checks{0};
};

} // namespace tavoro::testing
