/*
 * Feeds guides from a fake panel through a real service into scanXmltvStream and checks how the
 * scan ends. A test sets up the panel's reply first, then opens the stream with service() and
 * passes it on with a FootballOnly filter. A guide that stops early gives a result marked
 * incomplete, while the size cap, a cancel and a lost connection come out as exceptions.
 */
#include "core/api/xtream_service.h"
#include "core/epg/xmltv_stream_scan.h"
#include "fake_panel_credential.h"
#include "fake_xtream_panel.h"
#include "test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tavoro {
namespace {

using testing::runTask;

// Keeps football programmes of the first channels, as a sports guide would.
class FootballOnly : public XmltvProgrammeFilter {
public:
    // A prefix match, so c1 also lets c10 to c19 through: 11 of 30 channels.
    bool wants(const QString &channel, const QDateTime &, const QDateTime &) const override
    {
        return channel.startsWith(QLatin1String("c1"));
    }
    std::optional<XmltvProgramme> keep(const QString &channel, const QDateTime &start, const QDateTime &stop,
                                       const QString &text) const override
    {
        if (!text.contains(QLatin1String("Football")))
            return std::nullopt;
        return XmltvProgramme{channel, start, stop, text};
    }
};

class XmltvStreamScanTest : public ::testing::Test {
protected:
    XtreamService &service()
    {
        if (!m_service) {
            const Credential c = testing::credentialOf(panel);
            m_service = std::make_unique<XtreamService>(std::make_shared<XtreamClient>(c.baseUrl()), c);
        }
        return *m_service;
    }
    // Declared before m_service so that it outlives the service, whose client uses this panel's
    // address.
    fakes::FakeXtreamPanel panel;
    std::unique_ptr<XtreamService> m_service;
};

TEST_F(XmltvStreamScanTest, GzipGuideIsReadToItsEndWithTheFilter)
{
    fakes::FakeGuideShape shape;
    shape.channels = 30;
    shape.programmesPerChannel = 200;
    shape.footballEvery = 20;
    for (const bool gzip : {false, true}) {
        panel.setGeneratedGuide(shape, gzip);
        auto stream = runTask(service().getXmltvStream());
        const XmltvGuideRead read = runTask(scanXmltvStream(stream, std::make_shared<FootballOnly>()));
        EXPECT_TRUE(read.complete) << gzip;
        // channels c1 and c10..c19, ten football programmes each
        EXPECT_EQ(read.programmes.size(), 110) << gzip;
        EXPECT_TRUE(read.programmes.constFirst().text.startsWith(QLatin1String("Football: Ligue 0"))) << gzip;
    }
}

TEST_F(XmltvStreamScanTest, GuideCutShortIsNotComplete)
{
    // The first programme is closed, the second stops inside its start attribute. The one already
    // read is kept, and the missing end shows in the complete flag.
    panel.scriptNext(fakes::FakeReply::bytes(
        "<tv><programme start=\"20260715200000\" stop=\"20260715210000\" channel=\"c1\"><title>Football</title></programme>"
        "<programme start=\"2026071521"));
    auto stream = runTask(service().getXmltvStream());
    const XmltvGuideRead read = runTask(scanXmltvStream(stream, std::make_shared<FootballOnly>()));
    EXPECT_FALSE(read.complete);
    EXPECT_EQ(read.programmes.size(), 1);
}

TEST_F(XmltvStreamScanTest, OverTheCapFailsAndReleasesTheDownload)
{
    fakes::FakeGuideShape shape;
    shape.channels = 2000;
    shape.programmesPerChannel = 150;
    panel.setGeneratedGuide(shape, false);
    auto stream = runTask(service().getXmltvStream());
    try {
        // 2 << 20 is 2097152 bytes. The guide has 2000 * 150 = 300000 programmes and would fit
        // only at under 7 bytes each, so the cap is hit.
        runTask(scanXmltvStream(stream, std::make_shared<FootballOnly>(), {}, 2 << 20));
        ADD_FAILURE() << "no cap";
    } catch (const XtreamResponseTooLargeException &e) {
        EXPECT_EQ(e.cap(), 2 << 20);
    }
    // stream is still in scope here, so the idle panel is not the result of destroying it.
    EXPECT_TRUE(panel.waitForIdle());
}

TEST_F(XmltvStreamScanTest, CancellingEndsTheScanAndReleasesTheDownload)
{
    fakes::FakeGuideShape shape;
    shape.channels = 2000;
    shape.programmesPerChannel = 150;
    panel.setGeneratedGuide(shape, true);
    panel.setPieceDelay(50ms); // a slow download the user gives up on
    auto stream = runTask(service().getXmltvStream());
    fw::CancelToken cancel;
    // The timer needs a running event loop, and the guide must still be arriving after 300 ms, or
    // the scan would finish without throwing. The lambda cancels its own copy, so copies of a
    // token have to share their state.
    QTimer::singleShot(300, [cancel] { cancel.cancel(); });
    EXPECT_THROW(runTask(scanXmltvStream(stream, std::make_shared<FootballOnly>(), cancel)), XmltvScanCancelled);
    EXPECT_TRUE(panel.waitForIdle(2s));
}

TEST_F(XmltvStreamScanTest, BrokenConnectionFailsWithItsError)
{
    // The body is 100009 bytes long, and the cut at 50000 falls among the spaces, before any tag.
    panel.scriptNext(fakes::FakeReply::truncated(QByteArray(100000, ' ') + "<tv></tv>", 50000));
    auto stream = runTask(service().getXmltvStream());
    EXPECT_THROW(runTask(scanXmltvStream(stream, std::make_shared<FootballOnly>())), fw::HttpError);
}

} // namespace
} // namespace tavoro
