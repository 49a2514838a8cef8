// The live market ranking the app stored beside the catalogue and reads back at the next start:
// whatever the file holds, what comes out is a bounded list of distinct, non-empty short tags,
// and a ranking it wrote reads back unchanged.

#include "core/home/market_ranking_cache.h"
#include "fuzz_support.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const MarketRankingCacheLocation stored{QStringLiteral("1.0+7|/c/live.jsonl:10:20|"), dir.filePath(QStringLiteral("r.json"))};
    QFile file(stored.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(fuzz::bytes(data, size));
    file.close();
    const std::optional<QStringList> tags = readStoredMarketRanking(stored);
    if (!tags)
        return 0;
    fuzz::check(tags->size() <= kMaxStoredMarketTags, "the stored list is bounded");
    QSet<QString> seen;
    for (const QString &tag : *tags) {
        fuzz::check(!tag.isEmpty() && tag.size() <= 64, "a stored tag is a short text");
        fuzz::check(!seen.contains(tag), "a stored tag appears once");
        seen.insert(tag);
    }
    writeStoredMarketRanking(stored, *tags);
    fuzz::check(readStoredMarketRanking(stored) == tags, "a written ranking reads back");
    return 0;
}
