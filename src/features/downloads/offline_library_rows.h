// The rows of the offline library's pages as plain values: section headers, downloaded movies,
// series, seasons and episodes, and transfers still on their way.
#pragma once

#include "core/offline/offline_download_record.h"
#include "framework/cell_list_model.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavoro {

struct OfflineLibraryRow {
    QString id;          // entry id, season id ("season_<n>" / "season_none") or inner key
    QString kind;        // "header", "movie", "series", "season", "episode", "transfer"
    QString title;
    QString subtitle;
    QString posterPath;
    QString status;      // "", "downloading", "waiting", "watched"
    QString statusText;
    double progress{0.0};
    bool selectable{false};
    bool selected{false};
    bool operator==(const OfflineLibraryRow &) const = default;
};

class OfflineLibraryRowModel : public fw::CellListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows come from a view model")

public:
    explicit OfflineLibraryRowModel(QObject *parent = nullptr);
    const QList<OfflineLibraryRow> &rows() const { return m_rows; }
    void setRows(QList<OfflineLibraryRow> rows);

private:
    QList<OfflineLibraryRow> m_rows;
};

} // namespace tavoro
