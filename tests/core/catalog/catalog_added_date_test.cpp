#include "core/catalog/catalog_added_date.h"

#include "catalog_test_printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tavoro;

namespace {

qint64 addedSecs(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

}  // namespace

TEST(CatalogAddedDate, ReadsCredibleEpochSecondsOnly)
{
    EXPECT_EQ(catalogAddedAt(u"946684800"_qs), QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(catalogAddedAt(u" 1600000000 "_qs)->toSecsSinceEpoch(), 1600000000);
    const std::optional<QString> unknown[] = {u"946684799"_qs, u"0"_qs, u""_qs, u"abc"_qs, u"-5"_qs, std::nullopt,
                                              // beyond what a date-time can hold, and beyond 64 bits
                                              u"8640000000001"_qs, u"99999999999999999999999"_qs};
    for (const auto &text : unknown)
        EXPECT_EQ(catalogAddedAt(text), std::nullopt) << text.value_or(u"<none>"_qs).toStdString();
    EXPECT_TRUE(catalogAddedAt(u"8640000000000"_qs).has_value());
}

TEST(CatalogAddedDate, OnlineBeforeYear)
{
    const auto dec2018 = catalogAddedAt(QString::number(addedSecs(2018, 12, 31)));
    const auto jan2019 = catalogAddedAt(QString::number(addedSecs(2019, 1, 1)));
    EXPECT_TRUE(catalogOnlineBeforeYear(dec2018, u"Film (2020)"_qs));
    EXPECT_FALSE(catalogOnlineBeforeYear(jan2019, u"Film (2020)"_qs));
    EXPECT_FALSE(catalogOnlineBeforeYear(dec2018, u"Film"_qs));
    EXPECT_FALSE(catalogOnlineBeforeYear(std::nullopt, u"2020"_qs));
    EXPECT_TRUE(catalogAddedPredatesYear(QString::number(addedSecs(2018, 6, 1)), u"2020"_qs));
    // An unreadable added value never predates anything.
    EXPECT_FALSE(catalogAddedPredatesYear(u"99999999999999999999"_qs, u"2020"_qs));
}

TEST(CatalogAddedDate, OnlineBeforeReleaseAllowsThirtyDays)
{
    const QDateTime release(QDate(2021, 6, 1), QTime(0, 0), QTimeZone::utc());
    const QString releaseText = u"2021-06-01T00:00:00Z"_qs;
    EXPECT_TRUE(catalogOnlineBeforeRelease(release.addDays(-31), releaseText));
    EXPECT_FALSE(catalogOnlineBeforeRelease(release.addDays(-29), releaseText));
    EXPECT_FALSE(catalogOnlineBeforeRelease(release.addDays(-31), u"soon"_qs));
    EXPECT_FALSE(catalogOnlineBeforeRelease(std::nullopt, releaseText));
    // A date without a zone is local time.
    const QDateTime localRelease = QDate(2021, 6, 1).startOfDay();
    EXPECT_TRUE(catalogOnlineBeforeRelease(localRelease.addDays(-31), u"2021-06-01"_qs));
    EXPECT_FALSE(catalogOnlineBeforeRelease(localRelease.addDays(-29), u"2021-06-01"_qs));
}

TEST(AdultVodTitle, MarkerAtTheStartOnly)
{
    for (const char *adult : {"XXX: Title", "  - xx movie", "xx", "[XXX] Something", "xxx"})
        EXPECT_TRUE(isLikelyAdultVodTitle(QString::fromUtf8(adult))) << adult;
    for (const char *plain : {"XXL", "Xxxx", "Maxx", "x-men", "", "   ", "xxa"})
        EXPECT_FALSE(isLikelyAdultVodTitle(QString::fromUtf8(plain))) << plain;
    EXPECT_FALSE(isLikelyAdultVodTitle(std::nullopt));
}

// Characters beyond ASCII near the start are lowered and trimmed as text, not byte by byte: the
// Kelvin sign lowers to "k", a no-break space is trimmed, Greek capitals are no Latin x.
TEST(AdultVodTitle, CharactersBeyondAsciiNearTheMarker)
{
    const struct {
        const char16_t *title;
        bool adult;
    } cases[] = {
        {u"\u212Axx", false},        // "kxx": a letter before the marker
        {u"XX\u212A", false},        // "xxk": a letter right after it
        {u"xxx\u212A", false},
        {u"\u00ABXXX\u00BB film", true},
        {u"\u00A0\u00A0xx", true},
        {u"xx\u00A0", true},
        {u"\u03A7\u03A7\u03A7", false},  // Greek chi
        {u"Extra \u00E9pisode", false},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromUtf16(c.title);
        EXPECT_EQ(isLikelyAdultVodTitle(title), c.adult) << title.toStdString();
        EXPECT_EQ(isLikelyAdultVodTitle(std::optional<QString>(title)), c.adult) << title.toStdString();
    }
}
