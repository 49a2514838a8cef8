// Whether a prompt asks for new titles ("the latest French comedies", "séries de 2025") in
// English, French, Spanish or Portuguese, with the year, kinds and genre it names; and the most
// popular TMDB releases of that year added to an AI search as suggestions of their own.
#pragma once

#include "core/backend/backend_records.h"
#include "core/tmdb/tmdb_service.h"
#include "framework/cells.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavoro {

struct AiPromptRecency {
    int year{0};
    std::optional<QString> genreFamilyKey;
    // folded keys of the prompt's words
    QSet<QString> words;
    bool wantsMovies{true};
    bool wantsSeries{true};
    friend bool operator==(const AiPromptRecency &, const AiPromptRecency &) = default;
};

// None when the prompt names no year from currentYear - 1 to currentYear + 1 and no recent word.
std::optional<AiPromptRecency> readRecencyIntent(const QString &prompt, int currentYear);
std::optional<int> tmdbMovieGenreId(const std::optional<QString> &genreFamilyKey);
std::optional<int> tmdbSeriesGenreId(const std::optional<QString> &genreFamilyKey);

namespace airecency {
// The runs of letters and digits of a text (any script), in order.
QStringList words(const QString &text);
// "policières" -> "policier", "comedies" -> "comedie"; "bus" stays.
QString foldInflection(const QString &word);
// The first genre (in the list's order) one of whose name words, longer than 3 letters, is among the words.
std::optional<int> matchGenreName(const QMap<int, QString> &genres, const QSet<QString> &words);
// A release as a suggestion: a title or native title is needed; the year of its date, else fallbackYear.
std::optional<AiSuggestion> movieSuggestion(const TmdbMovie &movie, int fallbackYear);
std::optional<AiSuggestion> showSuggestion(const TmdbShow &show, int fallbackYear);
} // namespace airecency

class AiRecentCompletion {
public:
    explicit AiRecentCompletion(std::shared_ptr<const TmdbService> tmdb);

    // Movie suggestions then series suggestions; never fails (any TMDB failure gives none).
    QCoro::Task<QList<AiSuggestion>> releases(AiPromptRecency recency);

    struct Genres {
        std::optional<QMap<int, QString>> movies;
        std::optional<QMap<int, QString>> shows;
    };

private:
    std::shared_ptr<const TmdbService> m_tmdb;
    // shared with running lookups, which may outlive this object
    std::shared_ptr<Genres> m_genres{std::make_shared<Genres>()};
};

std::shared_ptr<AiRecentCompletion> buildAiRecentCompletion(fw::Ref &ref);
inline const auto aiRecentCompletionProvider =
    fw::Provider<std::shared_ptr<AiRecentCompletion>>(&buildAiRecentCompletion, {.name = "aiRecentCompletionProvider"});

} // namespace tavoro
