// A grid tile's stay on screen: the row's official artwork is asked once the tile has stayed the
// kind's wait, nothing is asked when it leaves first, a lookup asked and not yet answered is
// dropped as it leaves (unless another list holds another title at the row by then), and the
// watched row is told as it comes.
#include "shared/library/library_tile_model.h"
#include "shared/library/library_tile_visit.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavoro::testing {
namespace {

struct Calls {
    QList<int> asked;
    QList<int> released;
};

class CountingSource : public LibraryTileSource {
public:
    CountingSource(Calls &calls, qint64 firstId) : m_calls(calls), m_firstId(firstId) {}
    int count() const override { return 100; }
    qint64 idAt(int row) const override { return m_firstId + row; }
    LibraryTile tileAt(int row) const override { return {idAt(row), QStringLiteral("Film %1").arg(idAt(row)), std::nullopt, std::nullopt}; }
    void requestOfficial(int row, std::function<void(std::optional<LibraryTile>)>) const override { m_calls.asked.append(row); }
    void releaseOfficial(int row) const override { m_calls.released.append(row); }
    QString pinKind() const override { return QStringLiteral("vod"); }
    QVariantMap detailOf(int) const override { return {}; }

private:
    Calls &m_calls;
    qint64 m_firstId;
};

TEST(LibraryTileVisit, AsksForTheArtworkAfterTheWaitAndDropsAnUnansweredLookupAsItLeaves)
{
    struct Case {
        const char *name;
        int leaveAfterMs; // -1: stays
        bool otherListMeanwhile;
        QList<int> asked;
        QList<int> released;
    };
    const Case cases[] = {
        {"stays on screen", -1, false, {5}, {}},
        {"leaves before the wait", 0, false, {}, {}},
        {"leaves after the wait, before the answer", 120, false, {5}, {5}},
        {"leaves after the wait, another list at the row by then", 120, true, {5}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        LibraryTileModel tiles;
        tiles.setSource(std::make_shared<CountingSource>(calls, 1000));
        LibraryTileVisit visit;
        visit.setTiles(&tiles);
        visit.setSettleMs(60);
        visit.setRow(5);
        visit.setTileId(QVariant(1005.0)); // a script's number
        visit.setOnScreen(true);
        if (c.leaveAfterMs >= 0) {
            QTest::qWait(c.leaveAfterMs);
            if (c.otherListMeanwhile)
                tiles.setSource(std::make_shared<CountingSource>(calls, 5000));
            visit.setOnScreen(false);
        }
        QTest::qWait(150);
        EXPECT_EQ(calls.asked, c.asked);
        EXPECT_EQ(calls.released, c.released);
    }
}

TEST(LibraryTileVisit, TellsOnlyTheWatchedRowAsItComes)
{
    LibraryTileVisit visit;
    QSignalSpy told(&visit, &LibraryTileVisit::watchedRowShown);
    visit.setWatchedRow(88);
    for (const int row : {3, 88, 87}) {
        visit.setRow(row);
        visit.setOnScreen(true);
        visit.setOnScreen(false);
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().value(0).toInt(), 88);
}

} // namespace
} // namespace tavoro::testing
