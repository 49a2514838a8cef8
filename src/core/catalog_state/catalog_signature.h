// Signatures of derived results: a 32-bit FNV-1a hash over their inputs, in lower-case
// hexadecimal, that says whether a stored result still fits. The catalogue signature guards the
// merged lists kept in the key-value cache.
#pragma once

#include "core/models/catalog_profile_preferences.h"
#include "core/models/movie.h"
#include "core/models/series.h"
#include "core/models/stream_item.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavoro {

class CatalogSignatureHasher {
public:
    static constexpr std::uint32_t kOffsetBasis = 2166136261u;
    static constexpr std::uint32_t kPrime = 16777619u;

    // The whole low 32-bit word in one step.
    void mixInt(qint64 value);
    // Trimmed, one step per UTF-16 unit, then a closing 0 (a blank text mixes only the 0).
    void mixString(QStringView text);
    // The count, ":", and the state in lower-case hexadecimal without leading zeros.
    QString finalize(qint64 count) const;
    std::uint32_t state() const { return m_state; }
    // The state alone in lower-case hexadecimal.
    QString hex() const;

private:
    std::uint32_t m_state{kOffsetBasis};
};

// A 64-bit FNV-1a digest of every field of every record, in list order. The signature carries
// it so that a merged list is never reused for a catalogue whose entries changed while its
// count and cache time stayed the same (an edited title). One pass over the list: run it on a
// worker for large lists.
std::uint64_t catalogContentDigest(const QList<Movie> &items);
std::uint64_t catalogContentDigest(const QList<Series> &items);
std::uint64_t catalogContentDigest(const QList<StreamItem> &items);

// Whether a merged list stored under this signature still fits the raw list: mixes the version
// mark, the count, the raw cache version (0 when none), the hidden ids in code-unit order, the
// preferences' JSON text and the content digest.
QString _canonicalSignature(const QSet<QString> &hiddenCategoryIds, qint64 count,
                            const CatalogProfilePreferences &preferences, std::optional<qint64> version,
                            std::uint64_t contentDigest);

// The signature of a raw list; it reads every entry, so callers run it on a worker.
template<typename T>
QString vodCanonicalSignature(const QList<T> &rawItems, const CatalogProfilePreferences &preferences,
                              const QSet<QString> &hiddenCategoryIds, std::optional<qint64> version)
{
    return _canonicalSignature(hiddenCategoryIds, rawItems.size(), preferences, version,
                               catalogContentDigest(rawItems));
}

} // namespace tavoro
