/*
 * Pins how a title becomes language, quality and version signals, and how those signals add up to
 * the score that orders variants of one film or channel. Most tests feed tags or a title through
 * signal detection and compare one partial score with a fixed number; others check the total or
 * the final order. The last two tests compare the quality grade with a slower regex reference on
 * random titles. Expected numbers depend on each other across tests, so changing one weight can
 * touch several tables.
 */
#include "catalog_test_printers.h"
#include "core/catalog/catalog_variant_score.h"

#include "core/models/es_regex.h"

#include <gtest/gtest.h>

#include <random>

using namespace tavoro;

namespace {

// The baseline profile: one preferred language, everything else automatic. Tests that need another
// preference change a field of their own copy.
CatalogProfilePreferences frenchAutomatic()
{
    CatalogProfilePreferences p;
    p.preferredLanguages = {QStringLiteral("fr-FR")};
    p.audioPreference = CatalogAudioPreference::automatic;
    p.subtitlePreference = CatalogSubtitlePreference::automatic;
    p.qualityPreference = CatalogQualityPreference::automatic;
    return p;
}

// Goes through the live channel options, which read tags differently from film titles: SE, for
// one, yields no language there.
CatalogVariantSignals live(const QString &name)
{
    return detectCatalogVariantSignals(name, CatalogSignalOptions::liveChannel());
}

// sortedVariants reaches the id and the signals through the callables it is given, so this record
// needs no catalogue type.
struct NamedVariant {
    qint64 id;
    QString name;
};

QList<qint64> idsOf(const QList<NamedVariant> &items)
{
    QList<qint64> ids;
    for (const auto &i : items)
        ids.append(i.id);
    return ids;
}

}  // namespace

// Each sum is quality, comprehension, language, then a deduction. The final true asks for stable
// quality scoring, which is why FHD brings 320 and 4K only 230, as in the automatic, stable row of
// the next test.
TEST(CatalogVariantScore, LiveTf1VariantsScoreAndOrderAsDesigned)
{
    const auto prefs = frenchAutomatic();
    const struct {
        QString name;
        qint64 score;
    } cases[] = {
        {"FR: TF1 FHD", 1100},          // 320 + 600 + 180
        {"FR: TF1 HD (BACKUP)", 1012},  // 260 + 600 + 180 - 28
        {"TF1 4K", 218},                // 230 + 0 + 0 - 12
    };
    for (const auto &c : cases)
        EXPECT_EQ(catalogVariantScoreForMedia(live(c.name), prefs, {}, true), c.score) << c.name.toStdString();

    // Listed worst first, so an untouched list would fail: the scores are 218, 1012 and 1100, and
    // the sort must reverse them.
    const QList<NamedVariant> items{{3, "TF1 4K"}, {2, "FR: TF1 HD (BACKUP)"}, {1, "FR: TF1 FHD"}};
    const auto sorted = sortedVariants(
        items, [](const NamedVariant &v) { return v.id; }, prefs,
        [](const NamedVariant &v) { return live(v.name); }, {}, true);
    EXPECT_EQ(idsOf(sorted), (QList<qint64>{1, 2, 3}));
}

// Columns follow the ranks 8K, 4K, 1080p, 720p, SD and unknown. With the automatic preference the
// stable flag moves the peak from 4K (400) to 1080p (320); under best, 4K keeps the top value even
// with the flag set.
TEST(CatalogVariantScore, QualityScoreTableByPreference)
{
    using Q = CatalogQualityPreference;
    const qint64 ranks[] = {500, 400, 300, 200, 100, 0};
    const struct {
        Q preference;
        bool stable;
        qint64 expected[6];
    } rows[] = {
        {Q::automatic, true, {180, 230, 320, 260, 120, 170}},
        {Q::automatic, false, {390, 400, 300, 200, 100, 120}},
        {Q::best, true, {390, 400, 300, 200, 100, 120}},
        {Q::hdMax, false, {220, 220, 300, 240, 120, 160}},
        {Q::dataSaver, true, {20, 20, 80, 130, 150, 70}},
    };
    for (const auto &row : rows)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(catalogvariant::qualityScore(ranks[i], row.preference, row.stable), row.expected[i])
                << "rank " << ranks[i] << " preference " << int(row.preference) << " stable " << row.stable;
    // A rank outside the six known ones comes back unchanged under best.
    EXPECT_EQ(catalogvariant::qualityScore(250, Q::best, false), 250);
}

// When several qualities are named the highest wins, so "UHD 1080p" grades as 4K. HDR and HDTV
// merely begin with HD and must not count as 720p; a title without a quality word gets Auto and
// rank 0.
TEST(CatalogVariantScore, QualityLabelTakesTheHighestPattern)
{
    const struct {
        QString title;
        QString label;
        qint64 rank;
    } cases[] = {
        {"Film UHD 1080p", "4K", 400}, {"Film 4320p", "8K", 500},   {"Film Full HD", "1080p", 300},
        {"Film hd", "720p", 200},      {"Film 480p", "SD", 100},    {"Film", "Auto", 0},
        {"Film HDR", "Auto", 0},       {"HDTV show", "Auto", 0},
    };
    for (const auto &c : cases) {
        const auto grade = catalogvariant::qualityFromTagsAndTitle({}, c.title);
        EXPECT_EQ(grade.label, c.label) << c.title.toStdString();
        EXPECT_EQ(grade.rank, c.rank) << c.title.toStdString();
    }
}

// VOSTFR fills the audio set as well as the subtitle set, unlike VOSTEN in the tag table below,
// which fills subtitles only.
TEST(CatalogVariantScore, VostfrFillsBothLanguageSetsAndExtensionBecomesATag)
{
    const auto vostfr = detectCatalogVariantSignals(u"Film [VOSTFR]");
    EXPECT_EQ(vostfr.subtitleLanguages, QStringList{"fr"});
    EXPECT_EQ(vostfr.audioLanguages, QStringList{"fr"});
    EXPECT_TRUE(vostfr.originalVersion);

    // The extension is trimmed and upper-cased on its way to a tag, and it says nothing about
    // language, so the language stays unknown.
    const auto s = detectCatalogVariantSignals(u"Film", CatalogSignalOptions::withExtension(QStringLiteral(" mkv ")));
    EXPECT_TRUE(s.tags.contains("MKV"));
    EXPECT_TRUE(s.languageUnknown());
}

// Tags are read in order. With FR then SUB, "fr" is already in the audio set when SUB copies it to
// the subtitles; with SUB first there is nothing to copy, and the later FR adds audio only.
TEST(CatalogVariantScore, SubCopiesAudioLanguagesSeenBeforeIt)
{
    NormalizedTitle title{QStringLiteral("Film"), std::nullopt, {QStringLiteral("FR"), QStringLiteral("SUB")}};
    const auto before = catalogvariant::signalsFromNormalizedTitle(u"Film", title, std::nullopt, false);
    EXPECT_EQ(before.subtitleLanguages, QStringList{"fr"});
    title.tags = {QStringLiteral("SUB"), QStringLiteral("FR")};
    const auto after = catalogvariant::signalsFromNormalizedTitle(u"Film", title, std::nullopt, false);
    EXPECT_TRUE(after.subtitleLanguages.isEmpty());
    EXPECT_EQ(after.audioLanguages, QStringList{"fr"});
}

// The rows also pin the edges: VOSTXX has no usable language and marks only the original version,
// a lower-case "truefrench" is still recognised, and SE then LATINO gives languages in tag order.
TEST(CatalogVariantScore, TagTableDrivesEverySignal)
{
    const struct {
        QStringList tags;
        QStringList audio;
        QStringList subtitles;
        bool multi;
        bool original;
        bool dubbed;
    } cases[] = {
        {{"VOSTXX"}, {}, {}, false, true, false},
        {{"VOSTEN"}, {}, {"en"}, false, true, false},
        {{"MULTI"}, {}, {}, true, false, false},
        {{"DUAL", "VF"}, {"fr"}, {}, true, false, true},
        {{"ESUB", "ENG"}, {"en"}, {"en"}, false, false, false},
        {{"MSUBS"}, {}, {}, false, true, false},
        {{"SE", "LATINO"}, {"sv", "es"}, {}, false, false, false},
        {{"truefrench"}, {"fr"}, {}, false, false, true},
        {{"VO", "DUBBED"}, {}, {}, false, true, true},
    };
    for (const auto &c : cases) {
        const NormalizedTitle title{QStringLiteral("x"), std::nullopt, c.tags};
        const auto s = catalogvariant::signalsFromNormalizedTitle(u"x", title, std::nullopt, false);
        const std::string label = c.tags.join(u' ').toStdString();
        EXPECT_EQ(s.audioLanguages, c.audio) << label;
        EXPECT_EQ(s.subtitleLanguages, c.subtitles) << label;
        EXPECT_EQ(s.multiAudio, c.multi) << label;
        EXPECT_EQ(s.originalVersion, c.original) << label;
        EXPECT_EQ(s.dubbed, c.dubbed) << label;
    }
    // live titles do not read the film-only language codes
    const NormalizedTitle se{QStringLiteral("x"), std::nullopt, {QStringLiteral("SE")}};
    EXPECT_TRUE(catalogvariant::signalsFromNormalizedTitle(u"x", se, std::nullopt, true).audioLanguages.isEmpty());
}

// Ambiguous covers two cases that languageUnknown() keeps apart: "TF1" carries no language hint at
// all, while VO names no language but still counts as information.
TEST(CatalogVariantScore, ComprehensionAndUnknownLanguagePenalty)
{
    const QStringList fr{QStringLiteral("fr-FR")};
    const auto unknown = live(QStringLiteral("TF1"));
    EXPECT_EQ(classifyCatalogComprehension(unknown, fr), CatalogComprehension::ambiguous);
    EXPECT_TRUE(unknown.languageUnknown());

    const NormalizedTitle vo{QStringLiteral("x"), std::nullopt, {QStringLiteral("VO")}};
    const auto original = catalogvariant::signalsFromNormalizedTitle(u"x", vo, std::nullopt, false);
    EXPECT_EQ(classifyCatalogComprehension(original, fr), CatalogComprehension::ambiguous);
    EXPECT_FALSE(original.languageUnknown());

    const auto german = live(QStringLiteral("DE: ZDF"));
    EXPECT_EQ(classifyCatalogComprehension(german, fr), CatalogComprehension::foreign);
    // With no preferred languages nothing can be foreign, so the same German channel turns
    // ambiguous.
    EXPECT_EQ(classifyCatalogComprehension(german, {}), CatalogComprehension::ambiguous);
    EXPECT_TRUE(catalogTitleIsForeignOnly(u"Film GERMAN", fr));
    EXPECT_FALSE(catalogTitleIsForeignOnly(u"Film MULTI", fr));
}

// An empty language list makes comprehension and language neutral at 0, but the profile-language
// subtitle choice falls back to English, so ESUB earns 90. With a French profile the same choice
// gives ESUB 0.
TEST(CatalogVariantScore, NoPreferredLanguageComparesSubtitlesWithEnglish)
{
    CatalogProfilePreferences prefs = frenchAutomatic();
    prefs.preferredLanguages = {};
    prefs.subtitlePreference = CatalogSubtitlePreference::profileLanguage;
    const NormalizedTitle t{QStringLiteral("x"), std::nullopt, {QStringLiteral("FR"), QStringLiteral("ESUB")}};
    const auto s = catalogvariant::signalsFromNormalizedTitle(u"x", t, std::nullopt, false);
    const catalogvariant::PreparedCatalogPreferences prepared(prefs);
    EXPECT_EQ(catalogvariant::comprehensionScore(s, prepared), 0);
    EXPECT_EQ(catalogvariant::languageScore(s, prepared), 0);
    EXPECT_EQ(catalogvariant::subtitleScore(s, prepared), 90);
}

// A language further down the preferred list earns less: the automatic values fit 180 minus 28 per
// place, so English in second place gets 152. French in eighth place would come to 180 - 196 =
// -16, and the expected 0 shows a floor.
TEST(CatalogVariantScore, LanguageAndSubtitleScoresByPreference)
{
    using A = CatalogAudioPreference;
    using S = CatalogSubtitlePreference;
    const auto signalsOf = [](QStringList tags) {
        const NormalizedTitle t{QStringLiteral("x"), std::nullopt, tags};
        return catalogvariant::signalsFromNormalizedTitle(u"x", t, std::nullopt, false);
    };
    const struct {
        QStringList preferred;
        A audio;
        QStringList tags;
        qint64 language;
    } languageCases[] = {
        {{"fr-FR", "en-US"}, A::automatic, {"EN"}, 152},
        {{"fr-FR"}, A::automatic, {"VOSTFR"}, 196},
        {{"fr-FR"}, A::originalLanguage, {"VOSTFR"}, 230},
        {{"fr-FR"}, A::originalLanguage, {"FR"}, 90},
        {{"fr-FR", "en-US"}, A::originalLanguage, {"EN"}, 76},
        {{"fr-FR"}, A::profileLanguage, {"FR"}, 360},
        {{"fr-FR"}, A::profileLanguage, {"MULTI"}, 180},
        {{"fr-FR"}, A::dubbedIfAvailable, {"VF"}, 400},
        {{"fr-FR"}, A::dubbedIfAvailable, {"MULTI"}, 35},
        {{"de", "es", "it", "pt", "nl", "pl", "ru", "fr"}, A::automatic, {"FR"}, 0},
    };
    for (const auto &c : languageCases) {
        CatalogProfilePreferences p;
        p.preferredLanguages = c.preferred;
        p.audioPreference = c.audio;
        EXPECT_EQ(catalogvariant::languageScore(signalsOf(c.tags), catalogvariant::PreparedCatalogPreferences(p)),
                  c.language)
            << c.tags.join(u' ').toStdString() << " audio " << int(c.audio);
    }
    // Asking for no subtitles rewards their absence (25) and penalises their presence (-20), while
    // automatic gives a small bonus for having them and nothing for lacking them.
    const struct {
        S subtitle;
        QStringList tags;
        qint64 score;
    } subtitleCases[] = {
        {S::none, {}, 25},           {S::none, {"ESUB"}, -20},      {S::profileLanguage, {"VOSTFR"}, 90},
        {S::profileLanguage, {"ESUB"}, 0}, {S::english, {"ESUB"}, 90}, {S::automatic, {"ESUB"}, 30},
        {S::automatic, {}, 0},
    };
    for (const auto &c : subtitleCases) {
        CatalogProfilePreferences p;
        p.preferredLanguages = {QStringLiteral("fr-FR")};
        p.subtitlePreference = c.subtitle;
        EXPECT_EQ(catalogvariant::subtitleScore(signalsOf(c.tags), catalogvariant::PreparedCatalogPreferences(p)),
                  c.score)
            << c.tags.join(u' ').toStdString() << " subtitle " << int(c.subtitle);
    }
}

// The three names differ only in quality, so quality alone decides. Stable scoring puts 1080p
// above 4K; the best preference puts 4K above both 1080p and 8K, matching 400, 300 and 390 in the
// quality table.
TEST(CatalogVariantScore, StableFlagAndBestPreferenceRankQualities)
{
    CatalogProfilePreferences prefs = frenchAutomatic();
    const auto fhd = live(QStringLiteral("TF1 1080p"));
    const auto uhd = live(QStringLiteral("TF1 4K"));
    const auto u8k = live(QStringLiteral("TF1 8K"));
    EXPECT_GT(catalogVariantScoreForMedia(fhd, prefs, {}, true), catalogVariantScoreForMedia(uhd, prefs, {}, true));
    prefs.qualityPreference = CatalogQualityPreference::best;
    EXPECT_GT(catalogVariantScore(uhd, prefs), catalogVariantScore(fhd, prefs));
    EXPECT_GT(catalogVariantScore(uhd, prefs), catalogVariantScore(u8k, prefs));
}

// The first limit weighs far more than the second: 4K above it falls to -100, but above the second
// only to 290, just under the 300 of 1080p. The best preference ignores the second limit. A rank
// equal to the limit is not penalised, and an unknown rank keeps its usual 120.
TEST(CatalogVariantScore, DeviceLimitsPenaliseSourcesAboveThem)
{
    const struct {
        qint64 rank;
        CatalogQualityPreference preference;
        DevicePlaybackCaps device;
        qint64 expected;
    } cases[] = {
        {400, CatalogQualityPreference::automatic, {300, std::nullopt}, -100},
        {300, CatalogQualityPreference::automatic, {300, std::nullopt}, 300},
        {400, CatalogQualityPreference::automatic, {std::nullopt, 300}, 290},
        {400, CatalogQualityPreference::best, {std::nullopt, 300}, 400},
        {0, CatalogQualityPreference::automatic, {100, 100}, 120},
    };
    for (const auto &c : cases)
        EXPECT_EQ(catalogvariant::qualityScoreOnDevice(c.rank, c.preference, c.device, false), c.expected)
            << "rank " << c.rank;
}

TEST(CatalogVariantScore, SortedVariantsBreakTiesByBackupThenId)
{
    const auto prefs = frenchAutomatic();
    const QList<NamedVariant> one{{9, "TF1 BACKUP"}};
    int signalCalls = 0;
    const auto countingSignals = [&signalCalls](const NamedVariant &v) {
        ++signalCalls;
        return live(v.name);
    };
    const auto id = [](const NamedVariant &v) { return v.id; };
    // A single item needs no ordering, so its signals must never be computed; the counter proves
    // it.
    EXPECT_EQ(idsOf(sortedVariants(one, id, prefs, countingSignals)), QList<qint64>{9});
    EXPECT_EQ(signalCalls, 0);

    const QList<NamedVariant> tie{{7, "FR: TF1 HD"}, {5, "FR: TF1 HD"}, {3, "FR: TF1 HD"}};
    EXPECT_EQ(idsOf(sortedVariants(tie, id, prefs, countingSignals, {}, true)), (QList<qint64>{3, 5, 7}));

    // The result lists the first member of each key. Key 3 leads by score (120); key 2 follows by
    // rank 400 although it is a backup; key 1 beats key 0 because it is no backup, despite its
    // larger id.
    std::vector<catalogvariant::ScoredVariantKey> keys{
        {0, 100, 300, true, 1}, {1, 100, 300, false, 9}, {2, 100, 400, true, 5}, {3, 120, 0, true, 8}};
    EXPECT_EQ(catalogvariant::sortScoredVariants(keys), (std::vector<qsizetype>{3, 2, 1, 0}));
}

// Spelling variants fold into one tag, "Full HD" to FULLHD and "e-ac-3" to EAC3, and the second FR
// is dropped. FULLHD and FHD stay separate tags.
TEST(CatalogVariantScore, LiveTagsAreCollectedOnceInOrder)
{
    EXPECT_EQ(catalogvariant::collectLiveTags(u"FR: TF1 Full HD e-ac-3 fhd H.265 FR"),
              (QStringList{"FR", "FULLHD", "EAC3", "FHD", "H.265"}));
    const auto s = live(QStringLiteral("FR: TF1 HEVC FHD"));
    // Unlike the raw collection above, these tags do not keep title order: FHD now precedes FR.
    // The recognised tags are gone from the title, leaving TF1.
    EXPECT_EQ(s.tags, (QStringList{"FHD", "FR", "HEVC"}));
    EXPECT_EQ(s.title.title, "TF1");
    EXPECT_FALSE(s.title.year.has_value());
}

namespace {
// The grade as the five quality patterns give it, tried best first, on an upper-cased text.
qint64 rankByPatterns(const QString &upper)
{
    // The word boundaries keep HDR from matching HD. Array order matters, since the first match
    // returns: "4K HD" must give 400, not 200.
    static const EsRegex patterns[] = {
        EsRegex(uR"(\b(8K|4320P)\b)"), EsRegex(uR"(\b(4K|UHD|2160P)\b)"), EsRegex(uR"(\b(FHD|FULLHD|FULL HD|1080P)\b)"),
        EsRegex(uR"(\b(HD|720P)\b)"), EsRegex(uR"(\b(SD|576P|480P)\b)")};
    static const qint64 ranks[] = {500, 400, 300, 200, 100};
    for (int i = 0; i < 5; ++i)
        if (patterns[i].matches(upper))
            return ranks[i];
    return 0;
}
}  // namespace

TEST(CatalogVariantScore, OnePassQualityEqualsFivePatternsTriedBestFirst)
{
    const char *words[] = {"FULL", "HD", "FHD", "4K", "UHD", "SD", "720p", "1080P", "HDR", "8K", "4320p", "x",
                           "2160P", "576P", "FULLHD", "hd", "TF1", "|", "HD+"};
    // A fixed seed repeats the same titles on every run, so a failure can be reproduced.
    std::mt19937 rng(3);
    for (int round = 0; round < 3000; ++round) {
        QString title;
        const int n = 1 + int(rng() % 5);
        for (int i = 0; i < n; ++i) {
            title += QString::fromUtf8(words[rng() % std::size(words)]);
            // The separator changes the grade: "FULL HD" is 1080p with rank 300, but in "FULL-HD"
            // only HD matches, giving 200.
            title += QChar(rng() % 4 ? u' ' : u'-');
        }
        const qint64 expected = rankByPatterns((u' ' + title).toUpper());
        ASSERT_EQ(catalogvariant::qualityFromTagsAndTitle({}, title).rank, expected) << title.toStdString();
    }
}

// With tags before the title (a tag and the next word may make "FULL HD" together), in ASCII
// and with letters outside it (ß upper-cases to two letters, ſ to S), the grade is the one the
// patterns give on the upper-cased text of the tags and title.
TEST(CatalogVariantScore, QualityOfTagsAndTitleEqualsThePatternsOnTheirUpperCaseText)
{
    // The long s followed by d becomes SD in upper case and must therefore grade as rank 100;
    // lowering or comparing only ASCII letters would miss it.
    const char *words[] = {"full", "FULL", "hd", "Hd", "fhd", "4k", "uhd", "sd", "720p", "1080p", "hdr", "8k",
                           "x", "TF1", "|", "s\u00df", "\u0131", "\u017fd", "\u00e9t\u00e9", "HD\u00e9", "\u00e9HD", ""};
    std::mt19937 rng(9);
    for (int round = 0; round < 5000; ++round) {
        const auto phrase = [&](int most) {
            QString out;
            // The bound is exclusive: phrase(2) yields at most one word and phrase(4) at most
            // three, and either may be empty.
            for (int i = int(rng() % most); i > 0; --i) {
                out += QString::fromUtf8(words[rng() % std::size(words)]);
                out += QChar(rng() % 4 ? u' ' : u'-');
            }
            return out;
        };
        QStringList tags;
        for (int i = int(rng() % 3); i > 0; --i)
            tags.append(phrase(2).trimmed());
        const QString title = phrase(4);
        const qint64 expected = rankByPatterns((tags.join(u' ') + u' ' + title).toUpper());
        const auto grade = catalogvariant::qualityFromTagsAndTitle(tags, title);
        ASSERT_EQ(grade.rank, expected) << tags.join(u'/').toStdString() << " | " << title.toStdString();
        // Even a text without a quality word needs a label, "Auto", at rank 0.
        EXPECT_EQ(grade.label.isEmpty(), false);
    }
}
