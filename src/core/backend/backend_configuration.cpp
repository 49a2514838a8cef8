/*
 * Builds one map of settings from layered text and environment variables, and decides which
 * configured URLs may be used. loadBackendConfiguration joins two files into one text, parseDotEnv
 * reads it from top to bottom, and fromDotEnv lays the environment over the result, so precedence
 * comes from order alone. resolveBackendBaseUrl and configuredEndpointUrl then read the map
 * through value() and test what they find with isAcceptableBackendUrl. A refused URL costs only
 * that one setting.
 */
#include "backend_configuration.h"

#include <QDebug>
#include <QFile>
#include <QStandardPaths>
#include <QHostAddress>
#include <QUrl>

namespace tavoro {

namespace {

// Only keys in this list are looked up in the process environment. A new key that is not added
// here still works from the files, but an environment variable cannot override it.
const QStringList &knownKeys()
{
    static const QStringList keys{backendconfigkeys::backendUrl, backendconfigkeys::googleClientSecret,
                                  backendconfigkeys::googleAuthorizationUrl, backendconfigkeys::googleTokenUrl,
                                  backendconfigkeys::appleStartUrl, backendconfigkeys::crashReportDsn, backendconfigkeys::tmdbUrl,
                                  backendconfigkeys::videoSiteUrl};
    return keys;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QString> BackendConfiguration::value(const QString &key) const
{
    const QString v = values.value(key).trimmed();
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

QHash<QString, QString> parseDotEnv(const QByteArray &text)
{
    QHash<QString, QString> out;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The 7 is the length of "export " with its space; the second trim removes any further
        // blanks before the key.
        if (line.startsWith("export "))
            line = line.mid(7).trimmed();
        // Only the first "=" splits the line, so "A=b=c" gives the key "A" and the value "b=c". A
        // line without "=" or with nothing before it is skipped.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq)).trimmed();
        QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        // The length test keeps a lone quote from counting as both opening and closing. A quoted
        // 'a b' loses its quotes, while a value with two different quotes keeps them.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // Inserting replaces an earlier value of the same key, which is what lets the user's file
        // override the first one.
        out.insert(key, value);
    }
    return out;
}

BackendConfiguration BackendConfiguration::fromDotEnv(const QByteArray &text, const QProcessEnvironment &environment)
{
    BackendConfiguration c;
    c.values = parseDotEnv(text);
    for (const QString &key : knownKeys()) {
        // An environment variable that is set but empty also replaces the file's value; value()
        // then reports the key as unset.
        if (environment.contains(key))
            c.values.insert(key, environment.value(key));
    }
    return c;
}

BackendConfiguration loadBackendConfiguration(const QString &path)
{
    QByteArray text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    QFile user(userConfigurationFilePath());
    // The added newline keeps the last line of the first file, if it has no line end, from running
    // into the first line of the user's file.
    if (user.open(QIODevice::ReadOnly))
        text += '\n' + user.readAll();
    return BackendConfiguration::fromDotEnv(text, QProcessEnvironment::systemEnvironment());
}

QString userConfigurationFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/TavoroTV/tavoro.env");
}

QString builtInBackendBaseUrl()
{
    return QStringLiteral(TAVORO_BACKEND_BASE_URL);
}

QString normalizeBackendBaseUrl(const QString &url)
{
    QString t = url.trimmed();
    if (t.isEmpty())
        return builtInBackendBaseUrl();
    // One slash at most is removed, so an address ending in "//" still ends in "/".
    if (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t;
}

bool isAcceptableBackendUrl(const QString &url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    // Text without a scheme parses as a bare path with no host, so the host test refuses it even
    // where QUrl calls it valid.
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(u.host());
}

std::optional<QString> configuredEndpointUrl(const BackendConfiguration &configuration, const QString &key)
{
    const auto configured = configuration.value(key);
    if (!configured)
        return std::nullopt;
    if (!isAcceptableBackendUrl(*configured)) {
        // The log names the key and not its value.
        qWarning().noquote() << "[Backend] ignoring" << key << "- plain http is allowed only for a loopback host";
        return std::nullopt;
    }
    return configured;
}

QString resolveBackendBaseUrl(const BackendConfiguration &configuration)
{
    return configuredEndpointUrl(configuration, backendconfigkeys::backendUrl).value_or(builtInBackendBaseUrl());
}

// These match the extern template declarations in the header; if one is dropped here, files that
// rely on it no longer link.
template class fw::detail::ValueNode<BackendConfiguration>;
template class fw::detail::FnNode<BackendConfiguration, void>;
template class fw::detail::SingleProvider<fw::detail::FnNode<BackendConfiguration, void>>;

} // namespace tavoro
