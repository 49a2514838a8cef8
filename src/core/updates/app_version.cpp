/*
 * Compares dotted versions number by number and turns the outcome into an update status. Text that
 * is not a number counts as 0 instead of failing, so a malformed version still gives an answer.
 */
#include "app_version.h"

#include <QStringList>

#include <algorithm>

namespace tavoro {

namespace {
// The run of decimal digits at the start of the trimmed part; 0 without one or when too long.
qint64 leadingNumber(const QString &part)
{
    const QString t = part.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n) >= QLatin1Char('0') && t.at(n) <= QLatin1Char('9'))
        ++n;
    if (n == 0)
        return 0;
    bool ok = false;
    const qint64 value = t.left(n).toLongLong(&ok);
    return ok ? value : 0;
}
} // namespace

bool AppVersion::isBeta() const
{
    // Stricter than leadingNumber: "1-rc.2" has the first part "1-rc", which is no whole number,
    // so it counts as 0 and as beta, while compareAppVersions reads it as 1.
    const QString first = version.section(QLatin1Char('.'), 0, 0).trimmed();
    bool ok = false;
    const qint64 major = first.toLongLong(&ok);
    return (ok ? major : 0) < 1;
}

int compareAppVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    const qsizetype count = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < count; ++i) {
        // Parts compare as numbers: 1.10 against 1.9 gives 10 and 9, so 1, where a text comparison
        // would say the opposite.
        const qint64 x = i < pa.size() ? leadingNumber(pa.at(i)) : 0;
        const qint64 y = i < pb.size() ? leadingNumber(pb.at(i)) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

AppUpdateStatus resolveAppUpdateStatus(const QString &runningVersion, const std::optional<AppRelease> &release)
{
    if (!release)
        return AppUpdateStatus::upToDate;
    // The minimum is tested first. Running 1.4 with minimum 1.5 and release 2.0 is blocked; the
    // other order would report updateAvailable.
    if (release->minimumSupported && compareAppVersions(runningVersion, *release->minimumSupported) < 0)
        return AppUpdateStatus::blocked;
    if (compareAppVersions(runningVersion, release->version) < 0)
        return AppUpdateStatus::updateAvailable;
    return AppUpdateStatus::upToDate;
}

QString appBuildKeyOf(const AppVersion &version)
{
    return version.version + QLatin1Char('+') + version.buildNumber;
}

QString appUpdateDownloadUri()
{
    return QStringLiteral(TAVORO_WEBSITE_URL);
}

} // namespace tavoro
