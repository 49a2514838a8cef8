/*
 * Produces the log archive and holds the helpers the catalogue archive shares: the common header,
 * the list of secrets and the quiet deletion. LogReportService::buildArchive assembles a
 * LogReportInput, and writeLogReportArchive hands it to a pool with one worker, where
 * writeLogReportArchiveNow compresses it. emitLogReport alone lays out the text; it pushes lines
 * into a sink, which is the gzip writer for the archive and a byte array for buildLogReportText.
 */
#include "log_report.h"

#include "core/api/xtream_providers.h"
#include "core/backend/backend_errors.h"
#include "core/observability/crash_event.h"
#include "core/platform/app_layout.h"
#include "core/updates/app_update_cells.h"
#include "framework/background_job.h"
#include "framework/scrubber.h"
#include "gzip_file_writer.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace tavoro {

namespace {
const QString kSectionName = QStringLiteral("tavoro");

fw::WorkerPool &reportPool()
{
    // joined with the application: a report still being written must not outlive the statics
    static fw::WorkerPool *pool = [] {
        // With one worker, reports queued here are written one at a time.
        auto *created = new fw::WorkerPool(1);
        created->shutDownWithApplication();
        return created;
    }();
    return *pool;
}

QString entryTime(const QDateTime &local)
{
    return local.toString(QStringLiteral("MM-dd HH:mm:ss.zzz"));
}

// The text line by line, so the writer never needs it whole.
template<typename Sink>
void emitLogReport(const LogReportInput &input, Sink &&sink)
{
    OrderedJson header{{QStringLiteral("type"), QStringLiteral("header")}, {QStringLiteral("schema"), 1}};
    header.append(input.header);
    sink(orderedJsonObject(header) + '\n');
    // The number counts entries, so a message with line breaks still counts as one: two entries
    // give "===== tavoro (2 lines) =====".
    sink(QStringLiteral("===== %1 (%2 lines) =====\n").arg(kSectionName).arg(input.entries.size()).toUtf8());
    for (const AppLogEntry &e : input.entries)
        sink((entryTime(e.time) + QLatin1Char(' ') + fw::scrubSecretValues(fw::scrubSensitiveText(e.message), input.secrets) + QLatin1Char('\n')).toUtf8());
}
} // namespace

QStringList reportSecretValues(fw::ProviderContainer &container)
{
    const std::optional<Credential> credential = container.read(credentialProvider);
    if (!credential)
        return {};
    QStringList out;
    for (const QString &value : {credential->password, credential->username}) {
        // Blank values are dropped, so they never reach the scrubber as something to mask; others
        // are kept untrimmed.
        if (!value.trimmed().isEmpty())
            out.append(value);
    }
    return out;
}

QString scrubReportText(const QString &text, const QStringList &secrets)
{
    return fw::scrubSecretValues(fw::scrubUrlsInText(text), secrets);
}

QString reportTimestamp(const QDateTime &local)
{
    // The Z holds because the time is converted to UTC first: 10:05 in a zone one hour ahead is
    // written as 09:05.
    return local.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString buildLogReportText(const LogReportInput &input)
{
    QByteArray text;
    emitLogReport(input, [&text](const QByteArray &line) { text += line; });
    return QString::fromUtf8(text);
}

qint64 writeLogReportArchiveNow(const LogReportInput &input)
{
    GzipFileWriter writer(input.path, kLogReportMaxBytes);
    emitLogReport(input, [&writer](const QByteArray &line) { writer.write(line); });
    return writer.finish();
}

QCoro::Task<qint64> writeLogReportArchive(LogReportInput input)
{
    co_return co_await fw::runInBackground(reportPool(), std::move(input), [](LogReportInput in) { return writeLogReportArchiveNow(in); });
}

QCoro::Task<OrderedJson> LogReportService::commonHeader(fw::ProviderContainer &container, QDateTime now)
{
    const AppVersion version = co_await container.readAsync(appVersionProvider);
    const std::optional<Credential> credential = container.read(credentialProvider);
    const QJsonValue playlistKind = credential ? QJsonValue(credential->isM3u() ? QStringLiteral("m3u") : QStringLiteral("xtream")) : QJsonValue();
    // The order matters: buildArchive takes the first four fields by position and playlist_kind
    // from index 4, so a field added or moved here needs a matching change there.
    co_return OrderedJson{{QStringLiteral("created_at"), reportTimestamp(now)},
                          {QStringLiteral("app_version"), version.version},
                          {QStringLiteral("app_build"), version.buildNumber},
                          {QStringLiteral("platform"), sessionPlatformTag()},
                          {QStringLiteral("playlist_kind"), playlistKind}};
}

QCoro::Task<QString> LogReportService::buildArchive(QString folder)
{
    const QDateTime now = QDateTime::currentDateTime();
    const OrderedJson common = co_await commonHeader(m_container, now);
    const QString path = QDir(folder).filePath(QStringLiteral("log_report_%1.txt.gz").arg(now.toMSecsSinceEpoch()));
    // The shared header is split so that layout and route land between platform and playlist_kind.
    OrderedJson header = common.mid(0, 4);
    header.append({QStringLiteral("layout"), QStringLiteral("desktop")});
    const QStringList secrets = reportSecretValues(m_container);
    // a player location may carry a stream address in its query
    const QString route = scrubReportText(lastRoute(), secrets);
    header.append({QStringLiteral("route"), route.isEmpty() ? QJsonValue() : QJsonValue(route)});
    header.append(common.at(4));
    header.append({QStringLiteral("window_seconds"), kLogReportWindowSeconds});
    header.append({QStringLiteral("device"), sessionPlatformTag()});
    header.append({QStringLiteral("os"), QSysInfo::prettyProductName()});

    std::exception_ptr failure;
    try {
        co_await writeLogReportArchive(LogReportInput{path, header, appLogBuffer().recent(), secrets});
    } catch (const GzipFileTooLarge &) {
        // Passing the cap is turned into its own failure kind, which lets a caller tell it from a
        // file error.
        failure = std::make_exception_ptr(SupportReportException(SupportReportFailure::tooLarge));
    } catch (...) {
        failure = std::current_exception();
    }
    // The partial archive is removed before the failure goes on to the caller.
    if (failure) {
        deleteReportFileQuietly(path);
        std::rethrow_exception(failure);
    }
    co_return path;
}

// The result of the removal is ignored and an empty path is skipped, so clean-up code can call
// this without replacing the failure it is handling.
void deleteReportFileQuietly(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

} // namespace tavoro
