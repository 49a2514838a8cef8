/*
 * Exposes the offline library's rows to QML under named roles and keeps the plain list beside
 * them, so the view model can look up a tapped row by id.
 */
#include "offline_library_rows.h"

#include <QUrl>

namespace tavoro {

OfflineLibraryRowModel::OfflineLibraryRowModel(QObject *parent) : fw::CellListModel(parent)
{
    using R = OfflineLibraryRow;
    // The key joins kind and id because the id alone does not tell rows apart over time: an
    // episode keeps its id when its transfer ends, but its kind changes from "transfer" to
    // "episode".
    keyRows<QList<R>>([](const R &r) { return r.kind + QLatin1Char(':') + r.id; },
                      {{"rowId", [](const R &r) { return QVariant(r.id); }},
                       {"kind", [](const R &r) { return QVariant(r.kind); }},
                       {"title", [](const R &r) { return QVariant(r.title); }},
                       {"subtitle", [](const R &r) { return QVariant(r.subtitle); }},
                       {"posterPath", [](const R &r) { return QVariant(r.posterPath); }},
                       // a file URL made from the path, so a folder name with "#" or "?" still loads
                       {"posterUrl", [](const R &r) {
                            return QVariant(r.posterPath.isEmpty() ? QString() : QUrl::fromLocalFile(r.posterPath).toString());
                        }},
                       {"status", [](const R &r) { return QVariant(r.status); }},
                       {"statusText", [](const R &r) { return QVariant(r.statusText); }},
                       {"progress", [](const R &r) { return QVariant(r.progress); }},
                       {"selectable", [](const R &r) { return QVariant(r.selectable); }},
                       {"selected", [](const R &r) { return QVariant(r.selected); }}});
}

void OfflineLibraryRowModel::setRows(QList<OfflineLibraryRow> rows)
{
    m_rows = std::move(rows);
    // Qualified so that the base class method runs and not this one again.
    fw::CellListModel::setRows(m_rows);
}

} // namespace tavoro
