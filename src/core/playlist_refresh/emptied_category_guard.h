// Keeps one refresh from wiping many categories of a kind when the panel answers them empty
// although they had items before: such a category is asked once more, and when three or more
// stay empty the kind's download is refused once and the stored catalogue stays. If they are
// still empty at the next refresh, the emptiness is accepted. Movies and series only.
#pragma once

#include "core/catalog_store/catalog_disk_store.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

// The refusal of a kind's download.
struct EmptiedCategoriesDownload {
    QString kind;
    int emptied{0};
    int filledBefore{0};

    // "movies: 3 of 40 categories came back empty: keeping the stored catalog"
    QString text() const;
};

class EmptiedCategoryGuard {
public:
    using Lines = QList<QByteArray>;
    using Reask = std::function<QCoro::Task<Lines>()>;

    static constexpr std::chrono::milliseconds retryDelay{500};
    static constexpr std::chrono::milliseconds retryBudget{15000};
    // refusals in a row after which emptiness is accepted whatever the counts
    static constexpr int maxRefusals = 3;
    static constexpr int refuseFrom = 3;

    EmptiedCategoryGuard(const CatalogDiskStore &store, QString kind, QString profileId);

    // The category's lines, or none when it is put aside (it had items and stays empty).
    QCoro::Task<std::optional<Lines>> settle(QString categoryId, Lines lines, Reask reask);
    // Once after the last category: the refusal, or none when the download is accepted.
    std::optional<EmptiedCategoriesDownload> finish();

    const QStringList &emptied() const { return m_emptied; }
    int filledBefore() const { return m_filledBefore; }

private:
    QCoro::Task<Lines> retry(Reask reask);

    CatalogDiskStore m_store;
    QString m_kind;
    QString m_profileId;
    QStringList m_emptied;
    std::chrono::milliseconds m_retrySpent{0};
    int m_filledBefore{0};
};

} // namespace tavoro
