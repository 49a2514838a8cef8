// Sends a support report: builds the log archive (its failure ends the sending), the
// catalogue archive (its failure is reported and the report goes without it), uploads both
// with the trimmed note and removes the files in every case. The archives live in a folder of
// their own that only this user can enter, created afresh for each report.
#pragma once

#include "framework/cells.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavoro {

class SupportReportService {
public:
    // tempRoot: where the private folder is made; empty: the system's temporary folder.
    explicit SupportReportService(fw::ProviderContainer &container, QString tempRoot = {});
    // The report id the backend assigned.
    QCoro::Task<QString> send(QString note);

private:
    fw::ProviderContainer &m_container;
    QString m_tempRoot;
};

std::shared_ptr<SupportReportService> buildSupportReportService(fw::Ref &ref);
inline const auto supportReportServiceProvider =
    fw::Provider<std::shared_ptr<SupportReportService>>(&buildSupportReportService, {.name = "supportReportServiceProvider"});

} // namespace tavoro
