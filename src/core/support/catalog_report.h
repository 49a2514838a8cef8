// The catalogue archive of a support report: the active profile's categories and catalogue
// entries, each entry cut down to its kind's field list and a has_image flag, so no stream URL,
// image URL or credential leaves the device. The catalogue files are streamed line by line
// through the compressor on the catalogue worker gate; an archive past 25 MiB or without
// entries is left out of the report.
#pragma once

#include "framework/cells.h"
#include "report_json.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavoro {

enum class CatalogReportKind { movie, series, live };
inline constexpr CatalogReportKind kCatalogReportKinds[] = {CatalogReportKind::movie, CatalogReportKind::series, CatalogReportKind::live};

QString catalogReportName(CatalogReportKind kind);
const QStringList &catalogReportFields(CatalogReportKind kind);

struct CatalogReportInput {
    QString path;
    OrderedJson header;
    // the active playlist's password and user name: masked wherever a text holds them
    QStringList secrets;
    QMap<CatalogReportKind, QString> catalogPaths;
    QMap<CatalogReportKind, QList<QJsonObject>> categories; // "category_id", "category_name", "parent_id"
};

struct CatalogReportArchive {
    QString path;
    qint64 bytes{0};
    int entryCount{0};
};

inline constexpr qint64 kCatalogReportMaxBytes = 25LL * 1024 * 1024;

// Every text kept is scrubbed (addresses, tokens and the given secrets), so a provider that puts
// a link or the account's password in a name or category still sends none.
OrderedJson sanitizeCatalogCategory(CatalogReportKind kind, const QJsonObject &category, const QStringList &secrets = {});
OrderedJson sanitizeCatalogEntry(CatalogReportKind kind, const QJsonObject &entry, const QStringList &secrets = {});

// The writer itself (runs on a worker); throws GzipFileTooLarge past the 25 MiB cap.
CatalogReportArchive writeCatalogReportArchiveNow(const CatalogReportInput &input);
// Through the catalogue worker gate, at normal priority.
QCoro::Task<CatalogReportArchive> buildCatalogReportArchive(CatalogReportInput input);

class CatalogReportService {
public:
    explicit CatalogReportService(fw::ProviderContainer &container) : m_container(container) {}
    // The archive's path in `folder`, or none when there is nothing to send.
    QCoro::Task<std::optional<QString>> buildArchive(QString folder);

private:
    fw::ProviderContainer &m_container;
};

} // namespace tavoro
