// A mode in which the app asks no host but this machine: the demo stack and the journey tests
// switch it on (TAVORO_LOOPBACK_ONLY=1), so a request that would leave the machine (a public
// artwork host, a video site) is refused and logged instead of going out.
#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QUrl>

namespace tavoro::fw {

inline constexpr char kLoopbackOnlyVariable[] = "TAVORO_LOOPBACK_ONLY";
// Every refusal's log line starts so.
inline constexpr char kLoopbackRefusalTag[] = "[Loopback] refused";

// Whether the mode is on (read each time: tests switch it).
bool loopbackOnly();
// In the mode, the certificates of the PEM file this variable names are trusted as well: the
// demo stack's https servers on this machine. Outside the mode the variable is ignored, so it can
// never make a host off the machine trusted.
inline constexpr char kLoopbackCertificatesVariable[] = "TAVORO_LOOPBACK_CERTIFICATES";
// Adds them to the default TLS configuration; returns how many (0 outside the mode).
int trustLoopbackCertificates();
// Whether url names this machine (127.0.0.0/8, ::1, localhost) or is no network address at all
// (qrc:, file:, data:, an image provider's image:).
bool isLoopbackUrl(const QUrl &url);
// Whether a request for url may go; in the mode, one for another host is logged (its host only:
// addresses carry account names and tokens) and refused. what says who asked.
bool allowedRequest(const QUrl &url, const char *what);

// In the mode, points the programs the app hosts or starts (libmpv's FFmpeg, the cast
// transcoder, the trailer's Chromium) at a proxy on a closed local port for every other host,
// and turns Chromium's own background requests off. Read when each starts: call it first.
void keepHostedProgramsOnThisMachine();

// Refuses requests (and redirects) for other hosts while the mode is on; otherwise the plain manager.
class LoopbackGuardedNetworkAccessManager : public QNetworkAccessManager {
public:
    explicit LoopbackGuardedNetworkAccessManager(const char *what, QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    const char *m_what;
};

// The QML engine's managers (images, XMLHttpRequest) as guarded ones.
class LoopbackGuardedNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override;
};

} // namespace tavoro::fw
