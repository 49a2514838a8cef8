// The live cells in a container over a started LocalStorage (profile p1) whose raw and merged
// channel lists are the test's own.
#pragma once

#include "core/catalog_state/catalog_list_cells.h"
#include "core/storage/local_storage_provider.h"
#include "local_storage_fixture.h"

#include <QList>

namespace tavoro::testing {

inline StreamItem liveChannel(qint64 id, const QString &name, const QString &category, const QString &guide = {},
                              std::optional<qint64> added = std::nullopt)
{
    StreamItem s;
    s.streamId = id;
    s.name = name;
    s.categoryId = category;
    if (!guide.isEmpty())
        s.epgChannelId = guide;
    s.added = added;
    return s;
}

class LiveCellsFixture : public LocalStorageFixture {
protected:
    void SetUp() override
    {
        LocalStorageFixture::SetUp();
        init();
        storage->setActiveProfileScope(QStringLiteral("p1"));
    }
    void TearDown() override
    {
        container.reset();
        LocalStorageFixture::TearDown();
    }
    // The merged list is the raw one: the tests of merging live with the catalogue builder.
    void makeContainer(QList<StreamItem> raw, std::vector<fw::Override> more = {})
    {
        std::vector<fw::Override> overrides{localStorageProvider.overrideWithValue(storage),
                                            liveStreamsCatalogRawProvider.overrideWithValue(raw),
                                            liveStreamsCatalogProvider.overrideWithValue(raw)};
        for (auto &o : more)
            overrides.push_back(std::move(o));
        container = std::make_unique<fw::ProviderContainer>(std::move(overrides));
    }
    template<typename P>
    auto settle(const P &provider)
    {
        return runTask(container->readAsync(provider));
    }
    static QList<qint64> ids(const QList<StreamItem> &channels)
    {
        QList<qint64> out;
        for (const StreamItem &s : channels)
            out.append(s.streamId);
        return out;
    }

    std::shared_ptr<LocalStorage> storage{std::make_shared<LocalStorage>()};
    std::unique_ptr<fw::ProviderContainer> container;
};

} // namespace tavoro::testing
