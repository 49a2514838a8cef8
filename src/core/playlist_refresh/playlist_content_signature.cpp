/*
 * Builds, compares and restamps the texts that record what a catalogue was made from. Each
 * signature is a prefix, a content hash, a dot and a settings hash. A playlist is covered either
 * by one whole signature or by a JSON object with one signature per kind, and the prefix decides
 * which path a stored text takes. Since the settings hash stands alone after the last dot, a
 * settings change can be detected or recorded without the content at hand. The order of the hashed
 * parts is part of the format: changing it makes stored signatures differ from newly computed
 * ones.
 */
#include "playlist_content_signature.h"

#include "core/catalog_store/catalog_hash.h"
#include "core/models/json_write.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavoro {

namespace {

// Tells a whole signature from the per-kind JSON. A stored text without it is parsed as JSON, and
// yields nothing if that fails.
const QString kWholePrefix = QStringLiteral("v24:");
// Decoding drops entries without this prefix, so changing it makes the stored ones count as
// absent.
const QString kKindPrefix = QStringLiteral("v28:");

QString digestPart(PlaylistKindDigest digest)
{
    // The hash is written as a signed number: 12 lines with all 64 hash bits set give "12:-1".
    return QString::number(digest.lineCount) + u':' + QString::number(qint64(digest.contentHash));
}

QString stampedWith(const QString &content, const CatalogProfilePreferences &preferences, const QString &hiddenKey)
{
    const QString stamp = signedHex64(
        playlistPartHash({QString::fromUtf8(preferences.toJsonText()), hiddenKey}));
    return content + u'.' + stamp;
}

std::optional<QString> restamped(const QString &signature, const CatalogProfilePreferences &preferences,
                                 const QString &hiddenKey)
{
    // Cuts at the last dot, where stampedWith put the stamp: "v28:X.S1" becomes "v28:X.S2".
    // Without a dot the two halves cannot be told apart, so there is no result.
    const qsizetype dot = signature.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return stampedWith(signature.left(dot), preferences, hiddenKey);
}

QString kindHiddenKey(const HiddenCategoriesByKind &hidden, const QString &kind)
{
    // A kind missing from the map gives the same empty key as a kind with nothing hidden.
    return playlistHiddenKey(hidden.value(kind));
}

} // namespace

std::uint64_t playlistPartHash(const QStringList &parts)
{
    std::uint64_t h = kFnvOffsetBasis;
    for (const QString &part : parts)
        h = fnv1aCombineString(h, part);
    return h;
}

// Keeps the given order, so the same categories in another order give another signature. An empty
// list gives "[]".
QString playlistCategoryListText(const QList<Category> &categories)
{
    QByteArray out;
    out += '[';
    for (qsizetype i = 0; i < categories.size(); ++i) {
        if (i)
            out += ',';
        out += categories[i].toJsonText();
    }
    out += ']';
    return QString::fromUtf8(out);
}

QString playlistHiddenKey(const QSet<QString> &hidden)
{
    QStringList ids(hidden.begin(), hidden.end());
    // A QSet has no fixed iteration order, so equal sets could give different keys without the
    // sort. It compares text, not numbers: 7 and 12 give "12,7".
    std::sort(ids.begin(), ids.end());
    return ids.join(u',');
}

QString playlistGlobalHiddenKey(const HiddenCategoriesByKind &hidden)
{
    QStringList keys;
    // Empty keys keep their place, so a hidden id "5" gives "|5|" under movies and "5||" under
    // live.
    for (const QString &kind : playlistRefreshKinds)
        keys.append(kindHiddenKey(hidden, kind));
    return keys.join(u'|');
}

QString playlistContentSignature(const QString &credentialFingerprint, const HiddenCategoriesByKind &hidden,
                                 const QList<Category> &liveCategories, const QList<Category> &vodCategories,
                                 const QList<Category> &seriesCategories, PlaylistKindDigest live,
                                 PlaylistKindDigest movies, PlaylistKindDigest series,
                                 const CatalogProfilePreferences &preferences)
{
    // Hidden categories and preferences stay out of this hash and go only into the stamp, which
    // lets a restamp leave the content half alone.
    const std::uint64_t content = playlistPartHash(
        {credentialFingerprint, playlistCategoryListText(liveCategories), playlistCategoryListText(vodCategories),
         playlistCategoryListText(seriesCategories), digestPart(live), digestPart(movies), digestPart(series)});
    return stampedWith(kWholePrefix + signedHex64(content), preferences, playlistGlobalHiddenKey(hidden));
}

QString playlistKindContentSignature(const QList<Category> &categories, std::uint64_t contentHash, qint64 lineCount,
                                     const QString &credentialFingerprint, const QSet<QString> &hidden,
                                     const QString &kind, const CatalogProfilePreferences &preferences)
{
    // The kind itself is hashed, so two kinds with equal lists still get different content input.
    const std::uint64_t content = playlistPartHash(
        {kind, credentialFingerprint, playlistCategoryListText(categories), digestPart({contentHash, lineCount})});
    return stampedWith(kKindPrefix + signedHex64(content), preferences, playlistHiddenKey(hidden));
}

PlaylistKindSignatures decodePlaylistContentSignatures(const std::optional<QString> &stored)
{
    PlaylistKindSignatures out;
    if (!stored || stored->isEmpty())
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
    // Also catches a whole signature, which is not valid JSON.
    if (!doc.isObject())
        return out;
    // the object's keys come back sorted, which is the kinds' own order
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString() && it.value().toString().startsWith(kKindPrefix))
            out.emplace_back(it.key(), it.value().toString());
    }
    return out;
}

QString encodePlaylistContentSignatures(const PlaylistKindSignatures &signatures)
{
    QByteArray out;
    out += '{';
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (i)
            out += ',';
        appendJsonString(out, signatures[i].first);
        out += ':';
        appendJsonString(out, signatures[i].second);
    }
    out += '}';
    return QString::fromUtf8(out);
}

std::optional<QString> playlistKindSignature(const PlaylistKindSignatures &signatures, const QString &kind)
{
    for (const auto &[k, value] : signatures)
        if (k == kind)
            return value;
    return std::nullopt;
}

bool playlistContentSignaturesMatch(const std::optional<QString> &a, const std::optional<QString> &b)
{
    const PlaylistKindSignatures left = decodePlaylistContentSignatures(a);
    const PlaylistKindSignatures right = decodePlaylistContentSignatures(b);
    return std::all_of(playlistRefreshKinds.begin(), playlistRefreshKinds.end(), [&](const QString &kind) {
        const auto mine = playlistKindSignature(left, kind);
        // A kind absent on both sides is not a match. Two identical whole signatures therefore do
        // not match either, as both decode to nothing.
        return mine && mine == playlistKindSignature(right, kind);
    });
}

std::optional<QString> restampPlaylistContentSignature(const std::optional<QString> &stored,
                                                       const QSet<QString> &rebuiltKinds,
                                                       const CatalogProfilePreferences &preferences,
                                                       const HiddenCategoriesByKind &hidden)
{
    if (!stored || stored->isEmpty())
        return stored;
    if (stored->startsWith(kWholePrefix)) {
        const bool all = std::all_of(playlistRefreshKinds.begin(), playlistRefreshKinds.end(),
                                     [&](const QString &kind) { return rebuiltKinds.contains(kind); });
        // One stamp covers all three kinds. After a partial rebuild the old stamp stays, so the
        // kinds not yet rebuilt still show as stale.
        if (!all)
            return stored;
        return restamped(*stored, preferences, playlistGlobalHiddenKey(hidden)).value_or(*stored);
    }
    // Only the rebuilt kinds get a new stamp. Entries that decoding drops are not written back.
    PlaylistKindSignatures next = decodePlaylistContentSignatures(stored);
    for (auto &[kind, value] : next) {
        if (rebuiltKinds.contains(kind))
            value = restamped(value, preferences, kindHiddenKey(hidden, kind)).value_or(value);
    }
    return encodePlaylistContentSignatures(next);
}

QSet<QString> playlistKindsBuiltWithOtherSettings(const std::optional<QString> &stored,
                                                  const CatalogProfilePreferences &preferences,
                                                  const HiddenCategoriesByKind &hidden)
{
    if (!stored || stored->isEmpty())
        return {};
    if (stored->startsWith(kWholePrefix)) {
        // Stamps the stored content with the current settings and compares: an equal text means
        // equal settings. A text without a dot gives no result and so counts as different.
        if (restamped(*stored, preferences, playlistGlobalHiddenKey(hidden)) == *stored)
            return {};
        // A whole signature cannot say which kind is affected, so all are returned.
        return QSet<QString>(playlistRefreshKinds.begin(), playlistRefreshKinds.end());
    }
    QSet<QString> out;
    // Kinds with no stored signature are not reported here.
    for (const auto &[kind, value] : decodePlaylistContentSignatures(stored)) {
        // a key that is not a kind has no hidden set
        const QString key = playlistRefreshKinds.contains(kind) ? kindHiddenKey(hidden, kind) : QString();
        if (restamped(value, preferences, key) != value)
            out.insert(kind);
    }
    return out;
}

} // namespace tavoro
