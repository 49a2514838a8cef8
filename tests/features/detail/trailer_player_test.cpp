// The trailer page: only ids of the site's form, every text written into the script escaped, and
// the web view kept on the player's own origin.
#include "features/detail/trailer_player.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace tavoro;

TEST(TrailerPlayer, AcceptsOnlyElevenSiteCharacters)
{
    EXPECT_TRUE(isYoutubeVideoId("dQw4w9WgXcQ"));
    EXPECT_TRUE(isYoutubeVideoId("a-b_c-d_e-f"));
    // Too short and too long come first. The quote, backslash, tag and space cases are exactly
    // eleven characters long, so a length check alone would let them through. The last one is
    // eleven bytes but only ten characters.
    for (const char *bad : {"", "dQw4w9WgXc", "dQw4w9WgXcQQ", "dQw4w9WgX\"Q", "dQw4w9WgX\\Q", "dQw4w9W</sc", "dQw4w9WgX Q",
                            "dQw4w9WgX\xc3\xa9"})
        EXPECT_FALSE(isYoutubeVideoId(QString::fromUtf8(bad))) << bad;
}

TEST(TrailerPlayer, ScriptStringsStayInsideTheScript)
{
    // An HTML parser ends the script at "</script>" even inside a quoted string, and U+2028
    // counted as a line break in older JavaScript, which cut a string literal short.
    const QString hostile = QStringLiteral("a\"b\\c</script><script>alert(1)</script>&\u2028");
    const QString literal = scriptStringLiteral(hostile);
    EXPECT_FALSE(literal.contains(u'<'));
    EXPECT_FALSE(literal.contains(u'>'));
    EXPECT_FALSE(literal.contains(QChar(0x2028)));
    // and it still reads back as the same text
    const QJsonDocument doc = QJsonDocument::fromJson(("[" + literal + "]").toUtf8());
    // The literal was wrapped in brackets because the JSON parser is given a whole document, here
    // an array with one element.
    ASSERT_TRUE(doc.isArray());
    EXPECT_EQ(doc.array().at(0).toString(), hostile);
}

TEST(TrailerPlayer, PageRunsThePlayerForAValidIdAndNothingElse)
{
    const QUrl api(QStringLiteral("https://www.youtube.com/iframe_api"));
    const QString page = trailerPlayerPage(QStringLiteral("dQw4w9WgXcQ"), api);
    EXPECT_TRUE(page.startsWith("<html><head><style>html,body{margin:0;background:#000}"));
    // The player's API script calls this global function once it has loaded; the id appears in it
    // as a quoted literal.
    EXPECT_TRUE(page.contains("window.onYouTubeIframeAPIReady=function(){new YT.Player(\"p\",{videoId:\"dQw4w9WgXcQ\""));
    EXPECT_TRUE(page.contains("autoplay:1,rel:0,playsinline:1"));
    EXPECT_TRUE(page.contains("s.src=\"https://www.youtube.com/iframe_api\""));
    EXPECT_TRUE(page.endsWith("</script></body></html>"));
    // A malformed id yields an empty page, not a page with the id escaped.
    EXPECT_TRUE(trailerPlayerPage(QStringLiteral("dQw4w9W\"+1)"), api).isEmpty());
}

TEST(TrailerPlayer, NavigationStaysOnThePlayersOrigin)
{
    const QUrl api(QStringLiteral("https://www.youtube.com/iframe_api"));
    EXPECT_TRUE(trailerNavigationAllowed(QUrl("https://www.youtube.com/embed/dQw4w9WgXcQ"), api));
    // A blank page shares no origin with the API address, so it has to be allowed as an exception.
    EXPECT_TRUE(trailerNavigationAllowed(QUrl("about:blank"), api));
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("https://evil.example/"), api));
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("http://www.youtube.com/embed/x"), api)); // scheme is part of the origin
    // The port counts too: https without a port means 443, which differs from 8443.
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("https://www.youtube.com:8443/"), api));
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("file:///etc/passwd"), api));
    // The allowed host is only the beginning of this one, so comparing by prefix would wrongly
    // accept it.
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("https://www.youtube.com.evil.example/"), api));
    // The permitted origin comes from the API address passed in and is not fixed to one site; here
    // 4321 is allowed and 4322 is not.
    const QUrl local(QStringLiteral("http://127.0.0.1:4321/iframe_api"));
    EXPECT_TRUE(trailerNavigationAllowed(QUrl("http://127.0.0.1:4321/embed/x"), local));
    EXPECT_FALSE(trailerNavigationAllowed(QUrl("http://127.0.0.1:4322/embed/x"), local));
}

} // namespace
