/*
 * Holds network requests to this machine while an environment variable switches the mode on.
 * isLoopbackUrl() judges an address by its text, allowedRequest() combines that with the mode and
 * logs refusals, and the network manager applies it to new requests and to the redirects it
 * follows itself. Hosted programs do not pass through that manager, so they are steered by
 * environment variables, which have to be set before they start.
 */
#include "loopback_guard.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtDebug>

namespace tavoro::fw {

namespace {

// A reply that fails on the next turn of the event loop, as a refused connection would.
class RefusedReply final : public QNetworkReply {
public:
    RefusedReply(QNetworkAccessManager::Operation op, const QNetworkRequest &request, QObject *parent) : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setError(QNetworkReply::ConnectionRefusedError, QStringLiteral("Refused: only this machine may be asked"));
        // Queued so that the caller can connect to the signals first; emitted from the constructor
        // they would reach nobody. Deleting the reply before then discards the call.
        QMetaObject::invokeMethod(this, [this] {
            setFinished(true);
            Q_EMIT errorOccurred(QNetworkReply::ConnectionRefusedError);
            Q_EMIT finished();
        }, Qt::QueuedConnection);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// What a redirect may do under the request's own policy, now that each one is checked here.
bool redirectKeepsPolicy(QNetworkRequest::RedirectPolicy policy, const QUrl &from, const QUrl &to)
{
    // Scheme, host and port must all match: going from port 8080 to 9090 on one host is refused.
    if (policy == QNetworkRequest::SameOriginRedirectPolicy)
        return from.scheme() == to.scheme() && from.host() == to.host() && from.port() == to.port();
    // Only the step from https down to http is refused; http to https passes.
    if (policy == QNetworkRequest::NoLessSafeRedirectPolicy)
        return !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
    return true;
}

} // namespace

bool loopbackOnly()
{
    // An unset or non-numeric value reads as 0, so "1" turns the mode on and "true" does not.
    return qEnvironmentVariableIntValue(kLoopbackOnlyVariable) != 0;
}

int trustLoopbackCertificates()
{
    const QString path = qEnvironmentVariable(kLoopbackCertificatesVariable);
    if (path.isEmpty())
        return 0;
    if (!loopbackOnly()) {
        qWarning().noquote() << kLoopbackCertificatesVariable << "is ignored outside the loopback-only mode";
        return 0;
    }
    QFile file(path);
    // Reads at most 1 << 20 = 1,048,576 bytes. A file that cannot be opened gives an empty list
    // and ends in the same warning as one without certificates.
    const QList<QSslCertificate> certificates =
        file.open(QIODevice::ReadOnly) ? QSslCertificate::fromData(file.read(1 << 20), QSsl::Pem) : QList<QSslCertificate>();
    if (certificates.isEmpty()) {
        qWarning().noquote() << kLoopbackCertificatesVariable << "names no certificate:" << path;
        return 0;
    }
    // The default is copied, extended and put back, so the authorities already in it stay.
    // Connections take the default when they are set up, so this belongs before the first request.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return int(certificates.size());
}

bool isLoopbackUrl(const QUrl &url)
{
    // only these go over a network; an image provider's "host" is its name
    static const QStringList networked{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"), QStringLiteral("wss"),
                                       QStringLiteral("ftp")};
    if (!networked.contains(url.scheme().toLower()))
        return true;
    const QString host = url.host();
    if (host.isEmpty())
        return true;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool allowedRequest(const QUrl &url, const char *what)
{
    // With the mode off, the address is not examined and nothing is logged.
    if (!loopbackOnly() || isLoopbackUrl(url))
        return true;
    qWarning().noquote() << kLoopbackRefusalTag << "a request for" << url.host() << "from" << what;
    return false;
}

void keepHostedProgramsOnThisMachine()
{
    if (!loopbackOnly())
        return;
    // FFmpeg asks every host but no_proxy's through http_proxy, also for https
    static constexpr char closed[] = "http://127.0.0.1:9";
    // Changes this process's own environment, replacing earlier values; programs started later
    // inherit it.
    qputenv("http_proxy", closed);
    qputenv("no_proxy", "127.0.0.1,localhost,::1");
    // Chromium never sends this machine's addresses through a proxy
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Flags that already name a proxy are kept as they are, which also keeps a second call from
    // appending the switches again.
    if (!flags.contains("--proxy-server"))
        flags += QByteArray(" --proxy-server=") + closed + " --disable-background-networking";
    // Trimming removes the leading space left when the variable was empty before.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// Only the pointer is kept, and redirect handlers copy it, so the text must outlive the manager
// and its replies; a string literal does.
LoopbackGuardedNetworkAccessManager::LoopbackGuardedNetworkAccessManager(const char *what, QObject *parent)
    : QNetworkAccessManager(parent), m_what(what)
{
}

QNetworkReply *LoopbackGuardedNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    if (!loopbackOnly())
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    if (!allowedRequest(request.url(), m_what))
        return new RefusedReply(op, request, this);
    // The request's own policy wins; without one, the manager's applies.
    const auto policy = QNetworkRequest::RedirectPolicy(
        request.attribute(QNetworkRequest::RedirectPolicyAttribute, int(redirectPolicy())).toInt());
    // Under these two policies the manager follows no redirect by itself; the decision stays with
    // the caller, so the request goes out unchanged.
    if (policy == QNetworkRequest::ManualRedirectPolicy || policy == QNetworkRequest::UserVerifiedRedirectPolicy)
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // each redirect is looked at before it is followed: one may lead off the machine
    QNetworkRequest checked(request);
    // Makes Qt hold each redirect until redirectAllowed() is emitted. The policy asked for is then
    // enforced by redirectKeepsPolicy() below.
    checked.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, checked, outgoingData);
    // Shared so that the handler can move it along the chain: each hop is resolved against and
    // compared with the one before it, not the first address.
    auto from = std::make_shared<QUrl>(request.url());
    connect(reply, &QNetworkReply::redirected, reply, [reply, policy, from, what = m_what](const QUrl &to) {
        const QUrl target = from->resolved(to);
        if (!allowedRequest(target, what) || !redirectKeepsPolicy(policy, *from, target)) {
            reply->abort();
            return;
        }
        *from = target;
        // Reached only when both checks passed; without this signal the redirect is not followed.
        Q_EMIT reply->redirectAllowed();
    });
    return reply;
}

QNetworkAccessManager *LoopbackGuardedNetworkAccessManagerFactory::create(QObject *parent)
{
    // Each call makes a new manager owned by parent, and the factory keeps no state between calls.
    return new LoopbackGuardedNetworkAccessManager("the views", parent);
}

} // namespace tavoro::fw
