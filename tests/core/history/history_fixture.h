// A started LocalStorage with profile p1 active and a fake clock.
#pragma once

#include "core/history/watch_history_store.h"
#include "framework/clock.h"
#include "local_storage_fixture.h"

namespace tavoro::testing {

class HistoryFixture : public LocalStorageFixture {
protected:
    // The base is set up before init(). The scope comes last and makes the stores use keys such as
    // p1|movie_1.
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage.setActiveProfileScope(QStringLiteral("p1"));
    }

    qint64 now() const { return fw::Clock::instance().nowMs(); }
    void advance(qint64 ms) { clock->advance(std::chrono::milliseconds(ms)); }
    // Takes the full box key, profile prefix included.
    std::optional<BoxValue> stored(const QString &key) const { return BoxStore::instance().box(storagebox::watchHistory).get(key); }
    // A missing marker preference and one that isn't text both read as empty.
    QString tombstoneText(const QString &profile = QStringLiteral("p1")) const
    {
        const auto v = storage.readPreference(QStringLiteral("profile:") + profile + QStringLiteral(":history_tombstones"));
        return v ? v->toText().value_or(QString()) : QString();
    }

    fw::ScopedFakeClock clock;
    LocalStorage storage;
    // Built from storage, so it has to stay below it.
    WatchHistoryStore history{storage};
};

} // namespace tavoro::testing
