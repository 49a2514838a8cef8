// The sign-in page's offline notice: shown only while the backend cannot be reached and the
// device holds downloads; without downloads the backend is not probed for it at all.
#include "auth_test_support.h"

#include "core/offline/offline_library_data.h"
#include "features/auth/offline_login_notice_model.h"

#include <QCoreApplication>

namespace tavoro::testing {
namespace {

class OfflineLoginNoticeTest : public AuthTest {
protected:
    void SetUp() override
    {
        AuthTest::SetUp();
        cells = makeCells({deviceHasDownloadsProvider.overrideWith([this](fw::Ref &) { return hasDownloads; })});
    }
    void setDownloads(bool present)
    {
        hasDownloads = present;
        cells->invalidate(deviceHasDownloadsProvider);
    }
    int probes() const { return backend.requestsTo(QStringLiteral("GET"), QStringLiteral("/health")); }

    bool hasDownloads{false};
};

TEST_F(OfflineLoginNoticeTest, ShownWhileUnreachableWithDownloadsAndHiddenWhenTheyGo)
{
    backend.setOverride(FakeReply::error(503));
    OfflineLoginNoticeModel notice(*cells);
    QSignalSpy changes(&notice, &OfflineLoginNoticeModel::shownChanged);
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(probes(), 0) << "no downloads to offer: the backend is not probed";

    setDownloads(true);
    EXPECT_FALSE(notice.shown()) << "not shown before the first probe answers";
    ASSERT_TRUE(waitUntil([&] { return notice.shown(); }));
    EXPECT_EQ(changes.count(), 1);

    setDownloads(false);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(OfflineLoginNoticeTest, AReachableBackendShowsNothing)
{
    hasDownloads = true;
    OfflineLoginNoticeModel notice(*cells);
    ASSERT_TRUE(waitUntil([this] { return probes() == 1; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_FALSE(notice.shown());
}

} // namespace
} // namespace tavoro::testing
