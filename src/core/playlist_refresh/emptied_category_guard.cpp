/*
 * Decides what an empty answer for a category means by comparing it with the size of the stored
 * shard. settle() takes one category at a time, asks again through retry() and puts aside those
 * that stay empty. finish() then weighs them against the record of the last refusal, and either
 * refuses the kind's download or stages them as empty. Counts, ids and retry time add up between
 * calls, so a guard serves one kind in one refresh.
 */
#include "emptied_category_guard.h"

#include "framework/clock.h"

namespace tavoro {

QString EmptiedCategoriesDownload::text() const
{
    return kind + QStringLiteral(": ") + QString::number(emptied) + QStringLiteral(" of ") +
           QString::number(filledBefore) + QStringLiteral(" categories came back empty: keeping the stored catalog");
}

EmptiedCategoryGuard::EmptiedCategoryGuard(const CatalogDiskStore &store, QString kind, QString profileId)
    : m_store(store), m_kind(std::move(kind)), m_profileId(std::move(profileId))
{
}

QCoro::Task<std::optional<EmptiedCategoryGuard::Lines>> EmptiedCategoryGuard::settle(QString categoryId, Lines lines,
                                                                                      Reask reask)
{
    const std::optional<qint64> size = m_store.categoryShardSize(m_profileId, m_kind, categoryId);
    const bool hadItems = size && *size > 0;
    if (hadItems)
        m_filledBefore += 1;
    // A stored shard of zero bytes makes an empty answer expected; a missing shard still gets the
    // second request.
    if (!lines.isEmpty() || (size && *size == 0))
        co_return lines;
    Lines retried = co_await retry(std::move(reask));
    if (!retried.isEmpty())
        co_return retried;
    if (hadItems) {
        m_emptied.append(categoryId);
        co_return std::nullopt;
    }
    // a category that had no shard may well be empty
    co_return lines;
}

QCoro::Task<EmptiedCategoryGuard::Lines> EmptiedCategoryGuard::retry(Reask reask)
{
    if (m_retrySpent >= retryBudget || !reask)
        co_return Lines{};
    fw::Clock &clock = fw::Clock::instance();
    const fw::Millis started = clock.monotonic();
    std::exception_ptr failure;
    Lines result;
    try {
        co_await clock.delay(retryDelay);
        result = co_await reask();
    } catch (...) {
        failure = std::current_exception();
    }
    // Failed requests use up the budget too, so the exception waits until their time is added.
    m_retrySpent += clock.monotonic() - started;
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

std::optional<EmptiedCategoriesDownload> EmptiedCategoryGuard::finish()
{
    const HeldEmptiedCategories held = m_store.heldEmptiedCategories(m_profileId, m_kind);
    int newly = 0;
    // Ids held from the last refusal are not new: the same three empty again give newly = 0 and
    // are accepted.
    for (const QString &id : m_emptied)
        if (!held.categoryIds.contains(id))
            ++newly;
    const bool refuse = held.refreshes < maxRefusals && newly >= refuseFrom;
    if (!refuse) {
        for (const QString &id : m_emptied)
            m_store.writeStagedCategoryShardLines(m_profileId, m_kind, id, {});
        m_store.setHeldEmptiedCategories(m_profileId, m_kind, {}, 0);
        return std::nullopt;
    }
    m_store.setHeldEmptiedCategories(m_profileId, m_kind, m_emptied, held.refreshes + 1);
    return EmptiedCategoriesDownload{m_kind, int(m_emptied.size()), m_filledBefore};
}

} // namespace tavoro
