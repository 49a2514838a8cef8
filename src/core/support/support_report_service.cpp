/*
 * Runs one report from start to end: a temporary folder, the log archive, the optional catalogue
 * archive, the upload and the clean-up. The steps run one after another, so both archives are
 * finished files before the upload starts. Both builders write into the same folder, under
 * different file names.
 */
#include "support_report_service.h"

#include "catalog_report.h"
#include "core/backend/backend_session_notifier.h"
#include "core/observability/report_error.h"
#include "framework/scrubber.h"
#include "log_report.h"

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

namespace tavoro {

SupportReportService::SupportReportService(fw::ProviderContainer &container, QString tempRoot)
    : m_container(container), m_tempRoot(tempRoot.isEmpty() ? QDir::tempPath() : std::move(tempRoot))
{
}

QCoro::Task<QString> SupportReportService::send(QString note)
{
    // The X's are replaced by a unique suffix. The folder is removed when this object goes away,
    // also on a throw, so it has to live until the upload is done.
    QTemporaryDir folder(QDir(m_tempRoot).filePath(QStringLiteral("tavoro-report-%1-XXXXXX").arg(::getuid())));
    if (!folder.isValid())
        throw std::runtime_error("support report folder could not be created");

    LogReportService logs(m_container);
    const QString logPath = co_await logs.buildArchive(folder.path());

    std::optional<QString> catalogPath;
    std::exception_ptr failure;
    try {
        CatalogReportService catalog(m_container);
        catalogPath = co_await catalog.buildArchive(folder.path());
    } catch (...) {
        // catalogPath is still empty here, which tells the upload that there is no catalogue.
        reportException(std::current_exception(), {}, QStringLiteral("support_report_catalog"));
    }

    QString reportId;
    try {
        const std::shared_ptr<TavoroBackendClient> client = m_container.read(tavoroBackendClientProvider);
        // the promise that credentials are removed covers what the user typed too
        const QString message = fw::scrubSecretValues(note.trimmed(), reportSecretValues(m_container));
        reportId = co_await client->uploadSupportReport(logPath, catalogPath, message);
    } catch (...) {
        // Held until both files are deleted, then rethrown.
        failure = std::current_exception();
    }
    deleteReportFileQuietly(logPath);
    if (catalogPath)
        deleteReportFileQuietly(*catalogPath);
    if (failure)
        std::rethrow_exception(failure);
    co_return reportId;
}

std::shared_ptr<SupportReportService> buildSupportReportService(fw::Ref &ref)
{
    return std::make_shared<SupportReportService>(ref.container());
}

} // namespace tavoro
