// The catalogue's JSON-lines files as found on disk: every reader takes them line by line, and
// the line cutter gives the same lines however the bytes arrive.

#include "core/catalog_store/catalog_file_readers.h"
#include "core/models/movie.h"
#include "core/models/stream_item.h"
#include "fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

using namespace tavoro;

namespace {

using CatalogFuzzLine = std::pair<qint64, QByteArray>;

// Gathers each line with its offset, so a cutter that found the right text but miscounted across
// chunks would still differ. The chunk must be above zero, or the loop would not advance; 10 bytes
// in chunks of 3 are fed as 3, 3, 3 and 1.
std::vector<CatalogFuzzLine> cutCatalogLines(const QByteArray &bytes, qsizetype chunk)
{
    std::vector<CatalogFuzzLine> lines;
    CatalogJsonlLineCutter cutter([&](const char *b, qsizetype start, qsizetype end, qint64 offset) {
        lines.emplace_back(offset, QByteArray(b + start, end - start));
        return false;
    });
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        cutter.feed(bytes.constData() + at, std::min(chunk, bytes.size() - at));
    cutter.close();
    return lines;
}

// Lets a reader refuse the file with CatalogReadError and nothing else. Each reader gets its own
// call, so one refusal does not keep the others from running.
template<typename Fn>
void catalogRead(Fn &&fn)
{
    try {
        fn();
    } catch (const CatalogReadError &) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The folder and path are reused by every input, so the file is truncated before each write.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("catalog.jsonl"));
    const QByteArray bytes = fuzz::bytes(data, size);
    {
        QFile file(path);
        fuzz::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
                    "the catalogue file is written");
    }
    // The reference cut takes all bytes in one chunk; the lower bound of 1 keeps the chunk valid
    // for empty input.
    const auto whole = cutCatalogLines(bytes, std::max<qsizetype>(1, bytes.size()));
    fuzz::check(cutCatalogLines(bytes, 3) == whole, "small chunks give the same lines");
    fuzz::check(cutCatalogLines(bytes, 64) == whole, "chunks give the same lines");

    estimateCatalogJsonlLineCount(path);
    catalogRead([&] { readCatalogJsonl(path); });
    catalogRead([&] { readCatalogJsonlLines(path); });
    catalogRead([&] { readCatalogVariantIndex(path); });
    catalogRead([&] { readCatalogJsonlRecords<StreamItem>(path, [](StreamItem &&) {}); });
    catalogRead([&] { readCatalogJsonlRecords<Movie>(path, [](Movie &&) {}); });
    // Called outside catalogRead, as is the line estimate above, so an exception from either one
    // fails the run.
    const CatalogJsonlLineIndex index = indexCatalogJsonlLines(path);
    QList<qint64> ids(index.ids.begin(), index.ids.end());
    const QList<CatalogJsonlRange> ranges = index.rangesOf(ids);
    // Checked before the ranges are used for reading; an empty range is allowed, one past the end
    // of the file is not.
    for (const CatalogJsonlRange &r : ranges)
        fuzz::check(0 <= r.start && r.start <= r.end && r.end <= bytes.size(), "a line range lies in the file");
    catalogRead([&] { readCatalogJsonlRanges(path, ranges); });
    // The ids come from the file's own index, so the lookup asks for ids the index found there.
    catalogRead([&] { readCatalogJsonlByIds(path, QStringLiteral("stream_id"), QSet<qint64>(ids.begin(), ids.end())); });
    return 0;
}
