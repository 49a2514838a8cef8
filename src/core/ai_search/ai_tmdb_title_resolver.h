// Further titles of a suggested film or show from TMDB, for suggestions the catalogue does not
// know under the backend's titles: the TMDB match is taken only when its year agrees (one year
// either way), only titles new to the suggestion come back, and every answer is remembered.
#pragma once

#include "core/backend/backend_records.h"
#include "core/tmdb/tmdb_service.h"
#include "framework/cells.h"

#include <QHash>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

namespace aititles {
inline constexpr int kCacheEntries = 500;
// "movie|the intouchables|2011|fr"
QString cacheKey(const AiSuggestion &suggestion, const QString &locale);
// The year before the first "-" of the date is within one of the suggestion's year.
bool yearAgrees(const std::optional<QString> &date, int year);
// The trimmed titles whose lookup keys are neither the suggestion's nor an earlier title's.
QStringList newTitles(const QList<std::optional<QString>> &titles, const AiSuggestion &suggestion);
} // namespace aititles

class AiTmdbTitleResolver {
public:
    explicit AiTmdbTitleResolver(std::shared_ptr<const TmdbService> tmdb);

    // Never fails: a TMDB failure gives no titles (remembered like any answer).
    QCoro::Task<QStringList> extraTitles(AiSuggestion suggestion, QString locale);

    int cacheSize() const { return int(m_cache->size()); }

private:
    std::shared_ptr<const TmdbService> m_tmdb;
    // shared with running look-ups, which may outlive this object
    std::shared_ptr<QHash<QString, QStringList>> m_cache{std::make_shared<QHash<QString, QStringList>>()};
};

std::shared_ptr<AiTmdbTitleResolver> buildAiTmdbTitleResolver(fw::Ref &ref);
inline const auto aiTmdbTitleResolverProvider =
    fw::Provider<std::shared_ptr<AiTmdbTitleResolver>>(&buildAiTmdbTitleResolver, {.name = "aiTmdbTitleResolverProvider"});

} // namespace tavoro
