// Search index files as the worker reads them from disk: lines cut anywhere, broken JSON, odd
// value types; every kept record decodes again, and the label language and market ranking run
// over whatever was kept. The same bytes loaded from a file give the same records.

#include "core/search/catalog_label_language.h"
#include "core/search/resident_search_catalog.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

using namespace tavoro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool vod = size > 0 && (data[0] & 1);
    const ResidentSearchCatalog catalog = ResidentSearchCatalog::fromBytes(bytes, {QStringLiteral("1")}, vod);
    for (qsizetype i = 0; i < catalog.size(); ++i)
        catalog.entry(i);
    // the word index answers as the scan does, for a few queries from the keys themselves
    QStringList queries{QStringLiteral("a"), QStringLiteral("the dark")};
    for (qsizetype i = 0; i < catalog.size() && i < 4; ++i) {
        const auto key = catalog.keys().text(i);
        queries << QString::fromUtf16(key.data(), qsizetype(key.size())).left(12);
    }
    for (const QString &q : queries)
        if (catalog.search(q, 5) != catalog.keys().search(q, 5))
            std::abort();
    const auto recordAt = [&catalog](qsizetype i) { return catalog.entry(i); };
    dominantLabelLanguage(catalog.size(), recordAt, {QStringLiteral("fr-CA"), QStringLiteral("ru")});
    liveMarketRanking(catalog.size(), recordAt);

    // a loaded catalogue reads its records back from the file at the offsets it noted
    QTemporaryFile file;
    if (file.open() && file.write(bytes) == bytes.size() && file.flush()) {
        const ResidentSearchCatalog loaded = ResidentSearchCatalog::load(file.fileName(), {QStringLiteral("1")}, vod);
        if (loaded.size() != catalog.size() || loaded.skippedLines() != catalog.skippedLines())
            std::abort();
        for (qsizetype i = 0; i < catalog.size(); ++i)
            if (loaded.entry(i) != catalog.entry(i))
                std::abort();
    }
    return 0;
}
