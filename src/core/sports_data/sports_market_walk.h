// Asking a league's backend answer country by country until one covers its country: the walk
// every sports data cell uses, and the delayed retry of a window that could not be had.
#pragma once

#include "framework/caught.h"
#include "framework/cells.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavoro {

template<typename Answer>
struct SportsWalkResult {
    Answer answer;
    bool borrowed{false};
    QString country;
    QString market;
};

// Fetches run one after another. The first answer whose coverage is not false wins; with none,
// the first answer; none without countries. Any failed fetch ends the walk with none, logged
// under `where` (the caller's words for what it reads).
template<typename Answer>
QCoro::Task<std::optional<SportsWalkResult<Answer>>> walkSportsMarkets(QStringList countries, QStringList markets,
                                                                        std::function<QCoro::Task<Answer>(QString)> fetch,
                                                                        std::function<QString(const Answer &)> countryOf,
                                                                        std::function<std::optional<bool>(const Answer &)> coverageOf,
                                                                        const char *where)
{
    std::optional<SportsWalkResult<Answer>> first;
    for (const QString &asked : countries) {
        std::optional<Answer> answer;
        try {
            answer.emplace(co_await fetch(asked));
        } catch (...) {
            fw::logCaught("tavoro.sports", where);
            co_return std::nullopt;
        }
        SportsWalkResult<Answer> result{*answer, false, countryOf(*answer), {}};
        result.borrowed = !markets.isEmpty() && !result.country.isEmpty() && !markets.contains(result.country);
        result.market = markets.isEmpty() ? result.country : markets.front();
        if (coverageOf(*answer) != std::optional<bool>(false))
            co_return result;
        if (!first)
            first = std::move(result);
    }
    co_return first;
}

// Invalidates the cell 120 s from now (so it asks again while watched); a rebuilt or discarded
// cell cancels the timer.
void retrySportsWindowLater(fw::Ref &ref);
inline constexpr std::chrono::milliseconds kSportsWindowRetry{120000};

} // namespace tavoro
