/*
 * Builds the HTML page that runs one video in the IFrame player, and decides which addresses
 * belong to it. The API script's URL is the one piece of state: the page's script source, the base
 * address, the navigation check and the watch link are all derived from it, so changing it moves
 * them together. The id check guards both places where an id is used, the page and the watch link.
 * Opening a link runs as a coroutine that reports its result later, through a callback or a toast.
 */
#include "trailer_player.h"

#include "core/platform/url_launcher.h"
#include "core/tmdb/tmdb_cells.h"
#include "framework/cells.h"
#include "framework/loopback_guard.h"
#include "framework/qml_container.h"
#include "shared/toast_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace tavoro {

bool isYoutubeVideoId(const QString &id)
{
    if (id.size() != 11)
        return false;
    // The ranges are spelled out because they are ASCII only; QChar::isLetterOrNumber would let in
    // letters and digits of other scripts.
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    });
}

QString scriptStringLiteral(const QString &text)
{
    // QJsonDocument takes only an array or object at its root, so the text is wrapped in an array
    // and the brackets are cut off again: ["abc"] becomes "abc" with its quotes.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // These replacements come after the JSON step; done before it, their backslashes would be
    // escaped too and the script would see the six characters instead of "<".
    literal.replace(u'<', QStringLiteral("\\u003c"));
    literal.replace(u'>', QStringLiteral("\\u003e"));
    literal.replace(u'&', QStringLiteral("\\u0026"));
    // JSON allows these two separators raw, but older JavaScript engines end the line at them,
    // which would break the string literal.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QString trailerPlayerPage(const QString &videoId, const QUrl &apiScriptUrl)
{
    if (!isYoutubeVideoId(videoId) || !apiScriptUrl.isValid())
        return {};
    // The ready callback is defined before the API script is appended, since that script calls it
    // by this global name once loaded. An error in the player is passed out as a console message,
    // the text isErrorMessage compares with.
    const QString script =
        QStringLiteral("window.onYouTubeIframeAPIReady=function(){new YT.Player(\"p\",{videoId:") + scriptStringLiteral(videoId)
        + QStringLiteral(",width:\"100%\",height:\"100%\",playerVars:{autoplay:1,rel:0,playsinline:1},"
                         "events:{onReady:function(e){e.target.playVideo();},"
                         "onError:function(){console.log(")
        + scriptStringLiteral(QString::fromLatin1(trailerChannelMessage))
        + QStringLiteral(");}}});};"
                         "var s=document.createElement(\"script\");s.src=")
        + scriptStringLiteral(apiScriptUrl.toString(QUrl::FullyEncoded))
        + QStringLiteral(";document.head.appendChild(s);");
    return QStringLiteral("<html><head><style>html,body{margin:0;background:#000}#p{position:absolute;inset:0;width:100%;"
                          "height:100%;border:0}</style></head><body><div id=\"p\"></div><script>")
           + script + QStringLiteral("</script></body></html>");
}

QUrl trailerPlayerOrigin(const QUrl &apiScriptUrl)
{
    QUrl origin;
    origin.setScheme(apiScriptUrl.scheme());
    origin.setHost(apiScriptUrl.host());
    origin.setPort(apiScriptUrl.port());
    origin.setPath(QStringLiteral("/"));
    return origin;
}

bool trailerNavigationAllowed(const QUrl &url, const QUrl &apiScriptUrl)
{
    if (url == QUrl(QStringLiteral("about:blank")))
        return true;
    const QUrl origin = trailerPlayerOrigin(apiScriptUrl);
    // port() is -1 when the address names none, so the match is on the port as written: ":443"
    // spelled out differs from no port. The scheme test also refuses an origin that is itself not
    // web, such as a file address.
    return url.scheme() == origin.scheme() && url.host() == origin.host() && url.port() == origin.port()
           && (url.scheme() == u"https" || url.scheme() == u"http");
}

QUrl trailerApiScriptUrl(const QUrl &siteBase)
{
    QString base = siteBase.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/iframe_api"));
}

bool trailerWebEngineStartable()
{
    // where Qt looks for it: only the variable's path when set, else its own folder, then ours
    const QString program = QStringLiteral("QtWebEngineProcess");
    QStringList candidates;
    if (const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH"); !fromEnvironment.isEmpty()) {
        candidates << fromEnvironment;
    } else {
        candidates << QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QLatin1Char('/') + program;
        // applicationDirPath needs an application object to exist, so this candidate is left out
        // before there is one.
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    }
    return std::any_of(candidates.begin(), candidates.end(), [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    });
}

TrailerPlayer *TrailerPlayer::create(QQmlEngine *engine, QJSEngine *)
{
    return new TrailerPlayer(fw::containerOf(engine));
}

TrailerPlayer::TrailerPlayer(fw::ProviderContainer *cells, QObject *parent) : QObject(parent)
{
    // The environment override wins over the configured site, and the built-in address serves only
    // when there are no cells.
    const QString overridden = qEnvironmentVariable("TAVORO_TRAILER_API_URL");
    if (!overridden.isEmpty())
        m_apiScriptUrl = QUrl(overridden);
    else if (cells)
        m_apiScriptUrl = trailerApiScriptUrl(cells->read(tmdbEndpointsProvider).videoSiteBase);
    else
        m_apiScriptUrl = QUrl(QString::fromLatin1(youtubeIframeApiUrl));
}

bool TrailerPlayer::pageAllowed() const
{
    return fw::allowedRequest(m_apiScriptUrl, "the trailer");
}

void TrailerPlayer::setApiScriptUrl(const QUrl &url)
{
    if (url == m_apiScriptUrl)
        return;
    m_apiScriptUrl = url;
    Q_EMIT apiScriptUrlChanged();
}

void TrailerPlayer::openWatchPage(const QString &url, const QJSValue &done)
{
    QPointer<TrailerPlayer> self(this);
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<TrailerPlayer> self, QString url, QJSValue done) -> QCoro::Task<> {
        const bool opened = co_await launchUrlRobust(url);
        // The player may have been destroyed during the wait, in which case the callback is
        // dropped.
        if (self && done.isCallable())
            done.call({QJSValue(opened)});
    }(self, url, done);
}

void TrailerPlayer::openInBrowser(const QString &videoId)
{
    const QUrl url = watchUrl(videoId);
    [](QString address) -> QCoro::Task<> {
        // An invalid id gives an empty address, which goes straight to the toast without a launch
        // being tried.
        if (address.isEmpty() || !co_await launchUrlRobust(address))
            ToastService::instance()->show({.messageKey = QStringLiteral("couldNotOpenTrailer"), .tone = Toast::Tone::danger});
    }(url.toString(QUrl::FullyEncoded));
}

QUrl TrailerPlayer::watchUrl(const QString &videoId) const
{
    if (!isYoutubeVideoId(videoId))
        return {};
    QUrl url = trailerPlayerOrigin(m_apiScriptUrl);
    url.setPath(QStringLiteral("/watch"));
    // A valid id holds only characters that need no escaping in a query.
    url.setQuery(QStringLiteral("v=") + videoId);
    return url;
}

} // namespace tavoro
