/*
 * Decides where a navigation lands and whether a play request from another device is accepted.
 * appRedirect weighs the target path, the extra value and the session flags, and gives a new
 * location or nothing when the target stands. isAcceptedRemotePlayLocation works on text: a
 * pattern fixes path and id first, then the query pairs are tested by name and value, and the
 * first mismatch refuses the whole text.
 */
#include "app_redirect.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>

namespace tavoro {

bool isOfflinePlaybackExtra(const QVariant &extra)
{
    // The type is tested before the map is read, so an invalid variant or a plain string is simply
    // not offline playback.
    return extra.typeId() == QMetaType::QVariantMap && extra.toMap().value(QStringLiteral("offlinePlayback")).toBool();
}

bool isOfflineLibraryAccess(const fw::Location &location, const QVariant &extra)
{
    const QString path = location.path();
    const QString library = approutes::offlineLibrary;
    // The slash keeps the match on whole path segments: "/offline-library/series/7" belongs to the
    // library, "/offline-library-old" does not.
    return path == library || path.startsWith(library + QLatin1Char('/')) || isOfflinePlaybackExtra(extra);
}

bool isAllowedWithoutProfileSession(const fw::Location &location)
{
    const QString path = location.path();
    return path == approutes::signIn || path == approutes::profilePicker || path.startsWith(approutes::settings);
}

std::optional<fw::Location> appRedirect(const fw::Location &target, const QVariant &extra, const RedirectState &state)
{
    const bool atConnect = target.path() == approutes::signIn;
    if (!state.hasSession) {
        if (atConnect || isOfflineLibraryAccess(target, extra))
            return std::nullopt;
        return fw::Location::parse(approutes::signIn);
    }
    if (atConnect)
        return fw::Location::parse(approutes::profilePicker);
    // The picker itself has to pass here, or it would be redirected to itself. Without a confirmed
    // profile "/live" leads to the picker while "/settings/profiles" stands.
    if (!state.profileConfirmed && !isAllowedWithoutProfileSession(target))
        return fw::Location::parse(approutes::profilePicker);
    return std::nullopt;
}

namespace {
bool isPlainExtension(const QString &ext)
{
    return ext.size() <= 8 && std::all_of(ext.cbegin(), ext.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    });
}
bool isDecimal(const QString &text)
{
    // Eighteen digits stay below the 19-digit maximum of qint64, so an accepted number cannot
    // overflow when parsed later. Signs fail too: "-5" is refused.
    return text.size() <= 18
           && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; });
}
const QSet<QString> kNumericKeys{QStringLiteral("resume"), QStringLiteral("seriesId"), QStringLiteral("source"),
                                 QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("pinSource")};
} // namespace

bool isAcceptedRemotePlayLocation(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral(R"(^/player/(live|movie|series|catchup)/(\d{1,18})(\?[^#\s]*)?$)"));
    if (!shape.match(text).hasMatch())
        return false;
    static const QSet<QString> keys{
        QStringLiteral("title"), QStringLiteral("poster"),   QStringLiteral("ext"),    QStringLiteral("resume"),
        QStringLiteral("seriesId"), QStringLiteral("pinSource"), QStringLiteral("source"), QStringLiteral("extFromHistory"),
        QStringLiteral("standingsCompetition"), QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("live"),
    };
    const fw::Location location = fw::Location::parse(text);
    // A "live" value is checked by the same function, so a bad key inside the nested location
    // refuses the outer one as well. Unlike ext, poster and the numeric keys, "live" may not be
    // empty.
    for (const auto &[name, value] : location.queryItems()) {
        if (!keys.contains(name))
            return false;
        // the way back from catch-up must itself be a live player location
        if (name == QLatin1String("live") && !(value.startsWith(playerLocation(u"live", QString())) && isAcceptedRemotePlayLocation(value)))
            return false;
        // an extension ends up in the stream address: a few ASCII letters or digits only
        if (name == QLatin1String("ext") && !value.isEmpty() && !isPlainExtension(value))
            return false;
        if (kNumericKeys.contains(name) && !value.isEmpty() && !isDecimal(value))
            return false;
        if (name == QLatin1String("poster") && !value.isEmpty() && !value.startsWith(QLatin1String("http://"))
            && !value.startsWith(QLatin1String("https://")))
            return false;
    }
    return true;
}

} // namespace tavoro
