// The log archive of a support report: a header line of device and application facts, a
// separator, then the in-app log of the last 180 s, oldest first, each message scrubbed again
// on the way out. Written gzip-compressed on a background worker; above 5 MiB it is refused.
#pragma once

#include "core/observability/app_log_buffer.h"
#include "framework/cells.h"
#include "report_json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavoro {

struct LogReportInput {
    QString path;
    OrderedJson header;
    QList<AppLogEntry> entries;
    // masked in every line on top of the general scrubbing
    QStringList secrets;
};

// What no report may carry in the clear: the active playlist's password and user name.
QStringList reportSecretValues(fw::ProviderContainer &container);
// A text of a report: addresses, tokens and the secrets masked.
QString scrubReportText(const QString &text, const QStringList &secrets);

inline constexpr qint64 kLogReportMaxBytes = 5LL * 1024 * 1024;
inline constexpr int kLogReportWindowSeconds = 180;

// "2026-03-07T09:05:02.045Z"
QString reportTimestamp(const QDateTime &local);
QString buildLogReportText(const LogReportInput &input);
// Compresses the report into input.path (a new file); the compressed size. Throws
// GzipFileTooLarge past the 5 MiB cap and GzipFileError when the file cannot be written.
qint64 writeLogReportArchiveNow(const LogReportInput &input);
// The same on a background worker.
QCoro::Task<qint64> writeLogReportArchive(LogReportInput input);

class LogReportService {
public:
    explicit LogReportService(fw::ProviderContainer &container) : m_container(container) {}
    // The path of the written archive inside `folder`; fails with SupportReportException
    // (tooLarge) or a file error, removing its file.
    QCoro::Task<QString> buildArchive(QString folder);
    // The header fields shared with the catalogue archive ("created_at" ... "playlist_kind").
    static QCoro::Task<OrderedJson> commonHeader(fw::ProviderContainer &container, QDateTime now);

private:
    fw::ProviderContainer &m_container;
};

// Removes the file when it is there; file-system trouble is ignored.
void deleteReportFileQuietly(const QString &path);

} // namespace tavoro
