#pragma once

// What a variant's title says (languages, subtitles, quality, backup) and how much the viewer
// wants it; orders one channel's or film's variants best first.

#include "core/models/catalog_profile_preferences.h"
#include "core/models/device_playback_caps.h"
#include "core/models/title_normalization.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavoro {

namespace qualityrank {
constexpr qint64 automatic = 0;
constexpr qint64 sd = 100;
constexpr qint64 hd720 = 200;
constexpr qint64 hd1080 = 300;
constexpr qint64 uhd4k = 400;
constexpr qint64 uhd8k = 500;
}  // namespace qualityrank

struct CatalogVariantSignals {
    NormalizedTitle title;
    // Insertion-ordered sets of lower-case language codes.
    QStringList audioLanguages;
    QStringList subtitleLanguages;
    bool multiAudio{false};
    bool originalVersion{false};
    bool dubbed{false};
    bool backupSource{false};
    qint64 qualityRank{qualityrank::automatic};
    QString qualityLabel{QStringLiteral("Auto")};
    QStringList tags;

    bool languageUnknown() const { return audioLanguages.isEmpty() && !multiAudio && !originalVersion; }
    bool operator==(const CatalogVariantSignals &) const = default;
};

enum class CatalogComprehension { watchable, ambiguous, foreign };

struct CatalogSignalOptions {
    // Container extension of a film or episode; it becomes an upper-case tag.
    std::optional<QString> extension{};
    bool live{false};

    static CatalogSignalOptions liveChannel() { return {std::nullopt, true}; }
    static CatalogSignalOptions withExtension(std::optional<QString> ext) { return {std::move(ext), false}; }
};

CatalogVariantSignals detectCatalogVariantSignals(QStringView title, const CatalogSignalOptions &options = {});

CatalogComprehension classifyCatalogComprehension(const CatalogVariantSignals &sig,
                                                  const QStringList &preferredLanguages);
bool catalogTitleIsForeignOnly(QStringView title, const QStringList &preferredLanguages,
                               const std::optional<QString> &extension = std::nullopt);

qint64 catalogVariantScoreForMedia(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                                   const DevicePlaybackCaps &device, bool stableAutoQuality);
qint64 catalogVariantScore(const CatalogVariantSignals &sig, const CatalogProfilePreferences &prefs,
                           const DevicePlaybackCaps &device = {});

// Steps of the above, exposed for their callers and tests.
namespace catalogvariant {

QStringList collectLiveTags(QStringView title);

struct QualityGrade {
    QString label;
    qint64 rank{0};
    bool operator==(const QualityGrade &) const = default;
};
QualityGrade qualityFromTagsAndTitle(const QStringList &tags, QStringView rawTitle);

// The tag rules over an already split title (its raw tags are cleaned here).
CatalogVariantSignals signalsFromNormalizedTitle(QStringView rawTitle, NormalizedTitle title,
                                                 const std::optional<QString> &extension, bool live);
// Live signals when the caller already holds the bare title (grouping computes it once).
CatalogVariantSignals liveSignalsWithBareTitle(QStringView rawTitle, QString bareTitle);

// The preferred languages reduced once to their ordered base codes (empty codes dropped).
struct PreparedCatalogPreferences {
    CatalogProfilePreferences prefs;
    QStringList baseCodes;

    explicit PreparedCatalogPreferences(const CatalogProfilePreferences &p);
    QString primary() const { return baseCodes.isEmpty() ? QString() : baseCodes.front(); }
};

CatalogComprehension classify(const CatalogVariantSignals &sig, const QStringList &baseCodes);
qint64 scoreForMedia(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs,
                     const DevicePlaybackCaps &device, bool stableAutoQuality);

qint64 qualityScore(qint64 rank, CatalogQualityPreference preference, bool stableAutoQuality);
qint64 qualityScoreOnDevice(qint64 rank, CatalogQualityPreference preference, const DevicePlaybackCaps &device,
                            bool stableAutoQuality);
qint64 comprehensionScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs);
qint64 languageScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs);
qint64 subtitleScore(const CatalogVariantSignals &sig, const PreparedCatalogPreferences &prefs);

struct ScoredVariantKey {
    qsizetype index{0};
    qint64 score{0};
    qint64 qualityRank{0};
    bool backupSource{false};
    qint64 id{0};
};

// What the order needs of one entry's signals, kept per entry while groups form.
struct VariantRank {
    qint64 score{0};
    // One of the qualityrank values.
    qint32 qualityRank{0};
    bool backupSource{false};

    ScoredVariantKey key(qsizetype index, qint64 id) const { return {index, score, qualityRank, backupSource, id}; }
};

// Whether a comes before b: higher score, higher quality rank, non-backup, smaller id.
bool scoredVariantBefore(const ScoredVariantKey &a, const ScoredVariantKey &b);
// Indices of the variants, best first: score, quality rank, non-backup, smaller id.
std::vector<qsizetype> sortScoredVariants(std::vector<ScoredVariantKey> keys);
// The same order in place (equal keys keep their order), without allocating for short lists.
void sortScoredVariantsInPlace(std::vector<ScoredVariantKey> &keys);

}  // namespace catalogvariant

// Generic over the item type: idOf(item) → qint64, signalsOf(item) → CatalogVariantSignals.
template<typename T, typename IdFn, typename SignalsFn>
QList<T> sortedVariants(const QList<T> &items, IdFn idOf, const CatalogProfilePreferences &prefs,
                        SignalsFn signalsOf, const DevicePlaybackCaps &device = {}, bool stableAutoQuality = false)
{
    if (items.size() <= 1)
        return items;
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    std::vector<catalogvariant::ScoredVariantKey> keys;
    keys.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const CatalogVariantSignals sig = signalsOf(items[i]);
        keys.push_back({i, catalogvariant::scoreForMedia(sig, prepared, device, stableAutoQuality),
                        sig.qualityRank, sig.backupSource, qint64(idOf(items[i]))});
    }
    QList<T> out;
    out.reserve(items.size());
    for (const qsizetype i : catalogvariant::sortScoredVariants(std::move(keys)))
        out.append(items[i]);
    return out;
}

// One channel, film or show: the entry that stands for it and every provider entry, best first.
template<typename T>
struct CanonicalCatalogGroup {
    T representative;
    QList<T> variants;

    bool operator==(const CanonicalCatalogGroup &) const = default;
};

}  // namespace tavoro
