// The shared state behind TmdbService handles and the transport every endpoint goes through.
#pragma once

#include "tmdb_service.h"

namespace tavoro {

struct TmdbService::State {
    std::shared_ptr<fw::HttpClient> http;
    QString apiKey;
    QString language;
    TmdbKeyRejected onKeyRejected;
    TmdbServiceOptions options;
};

using TmdbState = std::shared_ptr<const TmdbService::State>;
using TmdbQuery = QList<std::pair<QString, QString>>;

namespace tmdbtransport {
// The body of a 2xx answer, or TmdbUnavailableException / TmdbError.
QCoro::Task<QByteArray> getBody(TmdbState state, QString path, TmdbQuery query, std::optional<QString> languageOverride,
                                bool includeLanguage);
QCoro::Task<QJsonObject> get(TmdbState state, QString path, TmdbQuery query = {},
                             std::optional<QString> languageOverride = std::nullopt, bool includeLanguage = true);
} // namespace tmdbtransport

} // namespace tavoro
