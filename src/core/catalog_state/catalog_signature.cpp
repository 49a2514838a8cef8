/*
 * Condenses a raw list and the settings that shape its merge into a short text key. The entries'
 * JSON text is first folded into a 64-bit digest; that digest, the count, the cache version, the
 * hidden ids and the preferences then pass through one hasher. Its state depends on the order of
 * the mix calls, so moving or adding one changes the signatures, and lists stored under the old
 * ones no longer match.
 */
#include "catalog_signature.h"

#include "core/catalog_store/catalog_hash.h"

#include <algorithm>

namespace tavoro {

namespace {

// 4: the content digest joined the inputs (3 had only the count and the cache time).
constexpr qint64 kCatalogSignatureVersion = 4;

template<typename T>
std::uint64_t digestRecords(const QList<T> &items)
{
    std::uint64_t hash = kFnvOffsetBasis;
    QByteArray line;
    for (const T &item : items) {
        line.clear();
        item.appendJsonText(line);
        for (const char c : std::as_const(line))
            hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
        // A line feed closes each record, so the boundary between two entries is hashed too. An
        // empty list returns the bare offset basis.
        hash = (hash ^ 0x0Au) * kFnvPrime;
    }
    return hash;
}

} // namespace

void CatalogSignatureHasher::mixInt(qint64 value)
{
    // The casts drop the high word: 1 and 4294967297 mix alike, so a full 64-bit value has to be
    // split by the caller.
    m_state = (m_state ^ static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))) * kPrime;
}

void CatalogSignatureHasher::mixString(QStringView text)
{
    for (const QChar unit : text.trimmed())
        m_state = (m_state ^ unit.unicode()) * kPrime;
    // Without this closing step the ids "ab", "c" and "a", "bc" would leave the same state.
    mixInt(0);
}

QString CatalogSignatureHasher::hex() const
{
    return QString::number(m_state, 16);
}

QString CatalogSignatureHasher::finalize(qint64 count) const
{
    return QString::number(count) + QLatin1Char(':') + hex();
}

std::uint64_t catalogContentDigest(const QList<Movie> &items)
{
    return digestRecords(items);
}

std::uint64_t catalogContentDigest(const QList<Series> &items)
{
    return digestRecords(items);
}

std::uint64_t catalogContentDigest(const QList<StreamItem> &items)
{
    return digestRecords(items);
}

QString _canonicalSignature(const QSet<QString> &hiddenCategoryIds, qint64 count,
                            const CatalogProfilePreferences &preferences, std::optional<qint64> version,
                            std::uint64_t contentDigest)
{
    CatalogSignatureHasher hasher;
    hasher.mixInt(kCatalogSignatureVersion);
    hasher.mixInt(count);
    hasher.mixInt(version.value_or(0));
    // A QSet iterates in no fixed order; unsorted, the same hidden ids could give different
    // signatures.
    QStringList hidden(hiddenCategoryIds.cbegin(), hiddenCategoryIds.cend());
    // QString's operator< compares UTF-16 code units.
    std::sort(hidden.begin(), hidden.end());
    for (const QString &id : std::as_const(hidden))
        hasher.mixString(id);
    hasher.mixString(QString::fromUtf8(preferences.toJsonText()));
    // Two calls, low half first, because mixInt keeps only 32 bits: 0x100000002 goes in as 2, then
    // 1.
    hasher.mixInt(static_cast<qint64>(contentDigest & 0xffffffffu));
    hasher.mixInt(static_cast<qint64>(contentDigest >> 32));
    return hasher.finalize(count);
}

} // namespace tavoro
