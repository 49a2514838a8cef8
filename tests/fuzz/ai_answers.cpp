// Answers of the AI service: the suggestions body (each suggestion then keyed and matched as the
// search does), a 429 answer's body and Retry-After header, and a typed prompt read for new titles.
// Input: body, NUL, Retry-After header, NUL, prompt.

#include "core/ai_search/ai_recency_intent.h"
#include "core/ai_search/ai_suggestion_matching.h"
#include "core/backend/backend_errors.h"
#include "core/backend/backend_records.h"
#include "fuzz_support.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavoro;

// The three parts are indexed without a size check, so the split has to yield three texts even for
// short or empty input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QString> parts = fuzz::texts(data, size, 3);
    const QByteArray body = parts[0].toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // The prompt doubles as a candidate title, so the input can shape both sides of a match.
    const QStringList catalogue{QStringLiteral("EN: Heat (1995) 1080p"), QStringLiteral("Rocky 4 (1985)"), parts[2]};
    for (const AiSuggestion &s : readAiSuggestions(doc.object())) {
        fuzz::check(!s.title.isEmpty() && !s.originalTitle.isEmpty(), "a read suggestion has both titles");
        const QStringList keys = aiSuggestionLookupKeys(s);
        QStringList distinct = keys;
        // removeDuplicates() edits the list and returns how many entries it took out, so it works
        // on a copy and 0 means the keys were distinct.
        fuzz::check(keys.size() <= 2 && distinct.removeDuplicates() == 0, "at most two distinct lookup keys");
        for (const QString &key : keys) {
            fuzz::check(!key.isEmpty(), "no empty lookup key");
            if (const auto installment = aimatch::franchiseInstallment(key))
                fuzz::check(installment->number >= 1 && installment->number <= 30 && installment->franchise.size() >= 3,
                            "an instalment has a number from 1 to 30 and a franchise");
        }
        aiChannelLookupKeys(s);
        // The candidates are plain strings, so the title getter returns each one unchanged.
        if (const auto match = matchAiSuggestion(s, catalogue, [](const QString &t) { return t; }, QStringList{QStringLiteral("en")}))
            fuzz::check(catalogue.contains(*match), "a match is one of the candidates");
    }

    fw::HttpResponse response;
    response.statusCode = 429;
    response.body = body;
    response.headers.append({QByteArrayLiteral("Retry-After"), parts[1].toUtf8()});
    const AiQuotaExceededException quota = aiQuotaExceededFrom(response);
    // A missing delay is a valid result; only one that is present has to be zero or more.
    fuzz::check(!quota.retryAfterSeconds() || *quota.retryAfterSeconds() >= 0, "a retry delay is never negative");

    // The current year is passed in as a fixed 2025, so an input gives the same result in any
    // year; the accepted span is then 2024 to 2026.
    if (const auto intent = readRecencyIntent(parts[2], 2025)) {
        fuzz::check(intent->year >= 2024 && intent->year <= 2026, "the year lies around the current one");
        fuzz::check(intent->wantsMovies || intent->wantsSeries, "a recency intent wants some kind");
    }
    return 0;
}
