// The embedded trailer player: the page that runs the video site's IFrame player for one video,
// the check of the video id, and where its web view may go. The page is written with the id as
// a JSON string inside a script, so only ids of the site's own form are accepted at all.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace tavoro {

namespace fw {
class ProviderContainer;
}

// 11 characters of letters, digits, "-" and "_".
bool isYoutubeVideoId(const QString &id);
// The text for a script: a quoted JSON string in which "<", ">" and "&" are escaped as well, so
// it can never close the script element.
QString scriptStringLiteral(const QString &text);
// The player page for a valid id; empty for any other id.
QString trailerPlayerPage(const QString &videoId, const QUrl &apiScriptUrl);
// The player's own origin: where the API script and its player frame come from.
QUrl trailerPlayerOrigin(const QUrl &apiScriptUrl);
// True for the page itself (about:blank, the base address) and the player's own origin.
bool trailerNavigationAllowed(const QUrl &url, const QUrl &apiScriptUrl);

inline constexpr auto youtubeIframeApiUrl = "https://www.youtube.com/iframe_api";
// The player script of a video site (its stand-in on a local demo stack): "<site>/iframe_api".
QUrl trailerApiScriptUrl(const QUrl &siteBase);
// True when the web engine's helper program is there: without it the engine ends the process
// (Qt's "Could not find QtWebEngineProcess") instead of failing the page.
bool trailerWebEngineStartable();
// The message the page logs when the player reports an error.
inline constexpr auto trailerChannelMessage = "TrailerChannel:e";

class TrailerPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The IFrame Player API script of the configured video site (TAVORO_VIDEO_SITE_URL);
    // TAVORO_TRAILER_API_URL overrides it (tests serve a local one).
    Q_PROPERTY(QUrl apiScriptUrl READ apiScriptUrl WRITE setApiScriptUrl NOTIFY apiScriptUrlChanged)

public:
    // on the video site the cells name, or the default site without cells
    explicit TrailerPlayer(fw::ProviderContainer *cells, QObject *parent = nullptr);
    static TrailerPlayer *create(QQmlEngine *engine, QJSEngine *);

    QUrl apiScriptUrl() const { return m_apiScriptUrl; }
    void setApiScriptUrl(const QUrl &url);

    Q_INVOKABLE static bool isValidId(const QString &id) { return isYoutubeVideoId(id); }
    Q_INVOKABLE QString page(const QString &videoId) const { return trailerPlayerPage(videoId, m_apiScriptUrl); }
    Q_INVOKABLE QUrl baseUrl() const { return trailerPlayerOrigin(m_apiScriptUrl); }
    Q_INVOKABLE bool allows(const QUrl &url) const { return trailerNavigationAllowed(url, m_apiScriptUrl); }
    // Whether the page may load at all: with the app kept to this machine, a player whose
    // script is on another host is refused (and logged) before the web view asks for it.
    Q_INVOKABLE bool pageAllowed() const;
    Q_INVOKABLE static bool isErrorMessage(const QString &message) { return message == QLatin1String(trailerChannelMessage); }
    Q_INVOKABLE static bool webEngineStartable() { return trailerWebEngineStartable(); }
    // The watch page of a video on the player's site.
    Q_INVOKABLE QUrl watchUrl(const QString &videoId) const;
    // Opens the watch page in the system browser; done(bool opened) is called afterwards.
    Q_INVOKABLE void openWatchPage(const QString &url, const QJSValue &done);
    // The video's watch page in the system browser; a toast says so when none opens it.
    Q_INVOKABLE void openInBrowser(const QString &videoId);

Q_SIGNALS:
    void apiScriptUrlChanged();

private:
    QUrl m_apiScriptUrl;
};

} // namespace tavoro
