// A large catalogue file read in slices side by side: whatever the line ends ("\n", "\r\n", a
// lone "\r"), blank lines or a last line without an end, the slices give the very films a
// line-by-line read gives, and a malformed line fails both reads.

#include "core/catalog_state/catalog_disk_reads.h"
#include "core/catalog_store/catalog_file_readers.h"
#include "fuzz_support.h"

#include <optional>

using namespace tavoro;

namespace {

std::optional<QList<Movie>> lineByLine(const QByteArray &bytes, const QSet<QString> &hidden)
{
    QList<Movie> out;
    try {
        CatalogJsonlLineCutter cutter([&](const char *b, qsizetype start, qsizetype end, qint64) {
            std::optional<Movie> m = Movie::fromJsonLine(QByteArrayView(b + start, end - start));
            if (!m) {
                if (const auto json = _decodeJsonlLineBytes(b, start, end))
                    m = Movie::fromJson(*json);
            }
            if (m && isVisibleCatalogEntry(*m, hidden))
                out.append(std::move(*m));
            return false;
        });
        cutter.feed(bytes.constData(), bytes.size());
        cutter.close();
    } catch (const CatalogReadError &) {
        return std::nullopt;
    }
    return out;
}

std::optional<QList<Movie>> inSlices(const QByteArray &bytes, const QSet<QString> &hidden, int slices)
{
    try {
        // one after another: threads cost more than a small input's parsing
        return _parseVisibleCatalogMoviesInSlices(bytes, hidden, slices, false);
    } catch (const CatalogReadError &) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks the number of slices; category "9" is hidden.
    if (size == 0)
        return 0;
    const int slices = 1 + data[0] % 6;
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);
    const QSet<QString> hidden{QStringLiteral("9")};
    const auto expected = lineByLine(bytes, hidden);
    const auto sliced = inSlices(bytes, hidden, slices);
    fuzz::check(expected.has_value() == sliced.has_value(), "both reads fail or neither does");
    if (expected && sliced)
        fuzz::check(*expected == *sliced, "the slices give the films of the line-by-line read");
    return 0;
}
