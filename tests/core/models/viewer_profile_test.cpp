/*
 * Checks how viewer profiles are decoded from stored JSON, repaired, written back, given ids and
 * ordered by use. Decoding is lenient with fields, which fall back to defaults, but strict with
 * ids: an entry without an acceptable one is dropped, and refused ids are reported through the
 * error sink.
 */
#include "core/models/viewer_profile.h"
#include "core/observability/report_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {
// Both have the version 4 form: the third group starts with 4 and the fourth with 9.
const QString kId1 = QStringLiteral("0b7d5c7e-8a1f-4c3e-9d2a-111111111111");
const QString kId2 = QStringLiteral("0b7d5c7e-8a1f-4c3e-9d2a-222222222222");
} // namespace

TEST(ViewerProfile, LenientDecodingFillsDefaults)
{
    // Only the last of the four entries has an id. The others are skipped without losing the rest
    // of the list.
    const auto profiles = ViewerProfile::listFromJsonString(
        QStringLiteral(R"([5, "text", {"name": "no id"}, {"id": "%1", "name": "   "}])").arg(kId1));
    ASSERT_EQ(profiles.size(), 1);
    const ViewerProfile &p = profiles[0];
    EXPECT_EQ(p.id, kId1);
    EXPECT_EQ(p.name, QStringLiteral("Profile"));
    EXPECT_EQ(p.emoji, QStringLiteral("a01"));
    EXPECT_EQ(p.accentColor, 0xFFE57373);
    EXPECT_FALSE(p.remoteId.has_value());
    EXPECT_FALSE(p.remoteHasCredentials);

    EXPECT_TRUE(ViewerProfile::listFromJsonString(QStringLiteral(R"([5, "x", {"name": "no id"}])")).isEmpty());
    // Broken JSON, an object in place of the array and a missing text each give an empty list.
    EXPECT_TRUE(ViewerProfile::listFromJsonString(QStringLiteral("{not json")).isEmpty());
    EXPECT_TRUE(ViewerProfile::listFromJsonString(QStringLiteral(R"({"id": "x"})")).isEmpty());
    EXPECT_TRUE(ViewerProfile::listFromJsonString(std::nullopt).isEmpty());

    // 1e300 is a valid JSON number but fits no integer type, so the default colour is used.
    const auto huge = ViewerProfile::listFromJsonString(QStringLiteral(R"([{"id": "%1", "accentColor": 1e300}])").arg(kId1));
    ASSERT_EQ(huge.size(), 1);
    EXPECT_EQ(huge[0].accentColor, 0xFFE57373);
}

TEST(ViewerProfile, FieldsAreNormalised)
{
    const QJsonObject json{{"id", kId1},
                           {"name", "  Ann "},
                           {"accentColor", 4283215696.7},
                           {"emoji", "abcdefghij"},
                           {"remoteId", "  "},
                           {"remoteHasCredentials", "true"}};
    const ViewerProfile p = ViewerProfile::fromJson(json);
    EXPECT_EQ(p.name, QStringLiteral("Ann"));
    // The fraction is cut off, not rounded. The value is above the signed 32-bit range, so the
    // field must be wider.
    EXPECT_EQ(p.accentColor, 4283215696);
    // Ten letters are cut to the first eight.
    EXPECT_EQ(p.emoji, QStringLiteral("abcdefgh"));
    EXPECT_FALSE(p.remoteId.has_value());
    EXPECT_FALSE(p.remoteHasCredentials) << "only the JSON literal true counts";

    const ViewerProfile avatar = ViewerProfile::fromJson({{"id", kId1}, {"emoji", " a03 "}, {"remoteId", " r1 "}});
    EXPECT_EQ(avatar.emoji, QStringLiteral("a03"));
    EXPECT_EQ(avatar.remoteId, QStringLiteral("r1"));
    EXPECT_TRUE(isGeneratedProfileAvatar(avatar.emoji));
    EXPECT_EQ(profileAvatarAssetPath(" a03 "), QStringLiteral("assets/profile_avatars/a03.webp"));
    // The right shape is not enough: a03 is a known avatar, a13 is not.
    EXPECT_FALSE(isGeneratedProfileAvatar(QStringLiteral("a13")));
    EXPECT_FALSE(isGeneratedProfileAvatar(QStringLiteral("🙂")));
    EXPECT_FALSE(isGeneratedProfileAvatar(std::nullopt));
}

TEST(ViewerProfile, ListRoundTripsWithExactKeys)
{
    ViewerProfile p = ViewerProfile::fromJson({{"id", kId1}, {"name", "Ann"}, {"remoteId", "r"}});
    const QString text = ViewerProfile::listToJsonString({p});
    const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).array().at(0).toObject();
    // keys() returns the names sorted, so this checks which keys are written, not their order in
    // the text.
    EXPECT_EQ(o.keys(), (QStringList{"accentColor", "emoji", "id", "name", "remoteHasCredentials", "remoteId"}));
    const auto back = ViewerProfile::listFromJsonString(text);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].remoteId, QStringLiteral("r"));

    // remoteId is an optional inside an optional: an outer value with an empty inner one clears
    // the field, while leaving it unset, as two lines below, keeps "r".
    const ViewerProfile cleared = p.copyWith({.remoteId = std::optional<QString>()});
    EXPECT_FALSE(cleared.remoteId.has_value());
    EXPECT_EQ(p.copyWith({.name = QStringLiteral("Bo")}).remoteId, QStringLiteral("r"));
}

TEST(ViewerProfile, NewIdsAreVersionFourUuids)
{
    // The 4 is the UUID version, and 8, 9, a or b carries the variant bits.
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = ViewerProfile::newId();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        EXPECT_TRUE(profileids::isViewerProfileId(id));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST(ViewerProfile, StoredIdsThatCouldEscapeAFileNameAreDroppedAndReported)
{
    std::vector<ErrorReport> reports;
    auto previous = setErrorReportSink([&](const ErrorReport &r) { reports.push_back(r); });
    const auto profiles = ViewerProfile::listFromJsonString(
        QStringLiteral(R"([{"id": "../../etc"}, {"id": "p1"}, {"id": "__playlist_archive__"}, {"id": "%1"}])").arg(kId2));
    // The sink holds a reference to the local reports, so the previous one goes back before the
    // assertions, which may leave the test early.
    setErrorReportSink(previous);
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles[0].id, kId2);
    ASSERT_EQ(reports.size(), 1u);
    // The three refused ids share one report, which carries their count.
    EXPECT_TRUE(reports[0].error.contains("3"));
    // This id is accepted here although the stored list above drops it, so the two checks are not
    // interchangeable.
    EXPECT_TRUE(profileids::isAcceptedProfileId(QStringLiteral("__playlist_archive__")));
    EXPECT_FALSE(profileids::isAcceptedProfileId(QStringLiteral("p1")));
}

TEST(ViewerProfile, RecentUsagePutsUsedProfilesFirst)
{
    auto make = [](const char *id) {
        ViewerProfile p;
        p.id = QString::fromLatin1(id);
        return p;
    };
    const QList<ViewerProfile> profiles{make("A"), make("B"), make("C")};
    auto ids = [](const QList<ViewerProfile> &list) {
        QStringList out;
        for (const auto &p : list)
            out.append(p.id);
        return out;
    };
    // C and A come first in order of use. The unknown X and the second C add nothing, and the
    // unused B follows.
    EXPECT_EQ(ids(ViewerProfile::orderByRecentUsage(profiles, {"C", "X", "A", "C"})), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(ids(ViewerProfile::orderByRecentUsage(profiles, {})), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ids(ViewerProfile::orderByRecentUsage({make("A")}, {"X"})), (QStringList{"A"}));
}
