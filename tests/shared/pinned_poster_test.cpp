// The poster view's URLs as its item, its URL and its image's outcome change: what it shows,
// what it pins and releases, and the poster source's address, encoded as the script's
// encodeURIComponent encodes it.
#include "shared/media_card_menu.h"
#include "shared/poster_pin_cache.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using tavoro::PinnedPoster;
using tavoro::PosterPinCache;

namespace {

const QString kPanelA = QStringLiteral("http://panel/a.jpg");
const QString kPanelB = QStringLiteral("http://panel/b.jpg");
const QString kTmdb = QStringLiteral("https://image.tmdb.org/t/p/w500/t.jpg");

class PinnedPosterTest : public ::testing::Test {
protected:
    void SetUp() override { cache().clear(); }
    void TearDown() override { cache().clear(); }
    static PosterPinCache &cache() { return PosterPinCache::current(); }
};

TEST_F(PinnedPosterTest, WithoutAKeyItShowsTheCallersUrlAndPinsNothing)
{
    PinnedPoster view;
    view.setUrl(kPanelA);
    EXPECT_EQ(view.shownUrl(), kPanelA);
    EXPECT_EQ(view.pinnedUrl(), kPanelA);
    view.rendered();
    EXPECT_EQ(cache().size(), 0);
    view.setUrl(QString());
    EXPECT_FALSE(view.showing());
    EXPECT_TRUE(view.source().isEmpty());
}

TEST_F(PinnedPosterTest, ARenderedUrlStaysOnTheViewAndIsPinnedForTheNextOne)
{
    PinnedPoster view;
    view.setPinKey(QStringLiteral("vod:1"));
    view.setUrl(kPanelA);
    view.rendered();
    EXPECT_EQ(cache().pinned(QStringLiteral("vod:1")), kPanelA);

    // the caller's URL changes: the view keeps what it showed, the next view of the item too
    view.setUrl(kPanelB);
    EXPECT_EQ(view.shownUrl(), kPanelA);
    EXPECT_EQ(view.pinnedUrl(), kPanelA);
    PinnedPoster next;
    next.setPinKey(QStringLiteral("vod:1"));
    next.setUrl(kPanelB);
    EXPECT_EQ(next.shownUrl(), kPanelA);

    // official artwork upgrades it
    next.setUrl(kTmdb);
    EXPECT_EQ(next.shownUrl(), kTmdb);

    // another item on the same view: the held URL goes
    view.setPinKey(QStringLiteral("vod:2"));
    EXPECT_EQ(view.shownUrl(), kPanelB);
}

TEST_F(PinnedPosterTest, AFailedPinnedUrlIsReleasedAndTheCallersIsTriedByTheNextView)
{
    cache().pin(QStringLiteral("vod:1"), kPanelA);
    PinnedPoster view;
    view.setPinKey(QStringLiteral("vod:1"));
    view.setUrl(kPanelB);
    ASSERT_EQ(view.shownUrl(), kPanelA);
    QSignalSpy shown(&view, &PinnedPoster::shownChanged);
    view.failed();
    EXPECT_FALSE(cache().pinned(QStringLiteral("vod:1")).has_value());
    // this view keeps its failed picture (the placeholder) until its item or URL changes
    EXPECT_EQ(view.shownUrl(), kPanelA);
    EXPECT_EQ(shown.count(), 0);

    PinnedPoster next;
    next.setPinKey(QStringLiteral("vod:1"));
    next.setUrl(kPanelB);
    EXPECT_EQ(next.shownUrl(), kPanelB);

    // a failure of a URL the key no longer holds leaves the key's pin alone
    next.rendered();
    cache().pin(QStringLiteral("vod:1"), kTmdb);
    next.failed();
    EXPECT_EQ(cache().pinned(QStringLiteral("vod:1")), kTmdb);
}

// An image's status as Qt Quick's Image gives it (Null, Ready, Loading, Error).
class FakeImage : public QObject {
    Q_OBJECT
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString CONSTANT)

public:
    int status() const { return m_status; }
    QString errorString() const { return QStringLiteral("host not found"); }
    void setStatus(int status)
    {
        m_status = status;
        Q_EMIT statusChanged();
    }

Q_SIGNALS:
    void statusChanged();

private:
    int m_status{0};
};

TEST_F(PinnedPosterTest, AWatchedImageThatComesIsPinnedAndOneThatFailsIsReleased)
{
    constexpr int kLoading = 2, kReady = 1, kError = 3;
    FakeImage image;
    PinnedPoster view;
    view.setImage(&image);
    view.setPinKey(QStringLiteral("vod:1"));
    view.setUrl(kPanelA);
    QSignalSpy errors(&view, &PinnedPoster::imageError);

    image.setStatus(kLoading);
    EXPECT_FALSE(view.imageReady());
    image.setStatus(kReady);
    EXPECT_TRUE(view.imageReady());
    EXPECT_EQ(cache().pinned(QStringLiteral("vod:1")), kPanelA);
    // drawn by the next turn of the loop
    EXPECT_FALSE(view.imageRendered());
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.imageRendered(); }, 1000));
    view.setUrl(QString());
    EXPECT_FALSE(view.imageRendered());

    view.setUrl(kPanelA);
    image.setStatus(kLoading);
    image.setStatus(kError);
    EXPECT_TRUE(view.imageFailed());
    EXPECT_FALSE(cache().pinned(QStringLiteral("vod:1")).has_value());
    // told a turn later, with the image's reason
    EXPECT_EQ(errors.count(), 0);
    ASSERT_TRUE(errors.wait(1000));
    EXPECT_EQ(errors.first().value(0).toString(), QStringLiteral("host not found"));
}

TEST_F(PinnedPosterTest, ASettlingViewAsksOnlyForTheUrlThatStaysAndDropsTheLastPictureAtOnce)
{
    PinnedPoster view;
    view.setSettleMs(30);
    view.setPinKey(QStringLiteral("vod:1"));
    view.setUrl(kPanelA);
    EXPECT_TRUE(view.source().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.source().isEmpty(); }, 1000));
    EXPECT_EQ(view.source(), tavoro::posterImageSource(kPanelA));

    // rows passing faster than the settle ask for no picture, and the last row's goes at once:
    // its picture would come ready under the new row's key and be pinned to it
    QSignalSpy sources(&view, &PinnedPoster::sourceChanged);
    for (int row = 2; row < 6; ++row) {
        view.setUrl(QStringLiteral("http://panel/%1.jpg").arg(row));
        view.setPinKey(QStringLiteral("vod:%1").arg(row));
        EXPECT_TRUE(view.source().isEmpty());
        EXPECT_EQ(view.shownUrl(), QStringLiteral("http://panel/%1.jpg").arg(row));
    }
    EXPECT_EQ(sources.count(), 1);
    ASSERT_TRUE(sources.wait(1000));
    EXPECT_EQ(view.source(), tavoro::posterImageSource(QStringLiteral("http://panel/5.jpg")));

    // no URL: at once
    view.setUrl(QString());
    EXPECT_TRUE(view.source().isEmpty());
    view.setUrl(kPanelB);
    view.setSettleMs(0);
    EXPECT_EQ(view.source(), tavoro::posterImageSource(kPanelB));
}

TEST(PosterImageSource, EncodesAsTheScriptsEncodeUriComponent)
{
    QJSEngine engine;
    const QString cases[] = {
        QStringLiteral("http://panel:8080/images/a b.jpg"),
        QStringLiteral("https://cdn.example/p?x=1&y=2#frag"),
        QStringLiteral("http://panel/(1)!*'~_-.jpg"),
        QStringLiteral("http://panel/%41%2F.jpg"),
        QStringLiteral("http://panel/\u00e9t\u00e9/\u0641\u064a\u0644\u0645.png"),
        QStringLiteral("http://panel/a+b;c,d:e@f$g=h.jpg"),
    };
    for (const QString &url : cases) {
        engine.globalObject().setProperty(QStringLiteral("u"), url);
        const QString script = engine.evaluate(QStringLiteral("'image://poster/' + encodeURIComponent(u)")).toString();
        EXPECT_EQ(tavoro::posterImageSource(url), QUrl(script)) << url.toStdString();
    }
    EXPECT_TRUE(tavoro::posterImageSource(QString()).isEmpty());
}

TEST(MediaCardArtworkKey, FollowsTheTarget)
{
    tavoro::MediaCardArtworkKey key;
    QSignalSpy changed(&key, &tavoro::MediaCardArtworkKey::keyChanged);
    key.setTarget({{QStringLiteral("kind"), QStringLiteral("movie")}, {QStringLiteral("id"), 42}});
    EXPECT_EQ(key.key(), QStringLiteral("vod:42"));
    key.setTarget({{QStringLiteral("kind"), QStringLiteral("movie")}, {QStringLiteral("id"), 42},
                   {QStringLiteral("name"), QStringLiteral("Another title")}});
    EXPECT_EQ(changed.count(), 1);
    key.setTarget({{QStringLiteral("kind"), QStringLiteral("series")}, {QStringLiteral("seriesId"), 12}});
    EXPECT_EQ(key.key(), QStringLiteral("series:12"));
    key.setTarget({});
    EXPECT_EQ(key.key(), QString());
    EXPECT_EQ(changed.count(), 3);
}

} // namespace

#include "pinned_poster_test.moc"
