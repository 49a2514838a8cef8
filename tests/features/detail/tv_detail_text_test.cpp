// The detail page's texts and the action bar's active action.
#include "features/detail/tv_detail_action_bar_state.h"
#include "features/detail/tv_detail_text.h"

#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using namespace tavoro;

// A record counts only if its name is a non-blank string. The empty name, the record with just a
// character and the number 7 are passed over without using up a place, so C is the third name
// taken and D falls outside the limit. Names come back trimmed: "  A  " gives "A".
TEST(TvDetailText, LeadingCastTakesTheFirstThreeNamedRecords)
{
    const QVariantList cast{QVariantMap{{"name", "  A  "}}, QVariantMap{{"name", ""}}, QVariantMap{{"character", "x"}},
                            QVariantMap{{"name", "B"}},     QVariantMap{{"name", 7}},  QVariantMap{{"name", "C"}},
                            QVariantMap{{"name", "D"}}};
    EXPECT_EQ(tvDetailLeadingCast(cast), (QStringList{"A", "B", "C"}));
    // A QVariant that holds nothing is accepted and gives an empty list.
    EXPECT_TRUE(tvDetailLeadingCast(QVariant()).isEmpty());
}

TEST(TvDetailText, MetadataItemsEndWithAtMostThreeGenres)
{
    // The genre text is split at commas and each part trimmed. The limit of three applies to the
    // genres alone: both leading items stay, War is the fourth genre and is dropped, which leaves
    // five entries.
    EXPECT_EQ(tvDetailMetadataItems({"2021", "2 h 10 m"}, "Drama, Crime ,Thriller, War"),
              (QStringList{"2021", "2 h 10 m", "Drama", "Crime", "Thriller"}));
    // A blank genre text must add no empty entry.
    EXPECT_EQ(tvDetailMetadataItems({}, "  "), QStringList());
    EXPECT_EQ(tvDetailMetadataText({"2021", "2 h 10 m"}), QString::fromUtf8("2021 \u00B7 2 h 10 m"));
    EXPECT_EQ(tvDetailMetadataText({}), QString());
}

TEST(TvDetailActionBar, PointerWinsOverFocusAndGoneActionsDoNotCount)
{
    const QList<TvDetailActionInfo> actions{{"play", "Play", true}, {"trailer", "Trailer", true}, {"fav", "Favourite", false},
                                            {"dl", "Download", false}};
    struct Case {
        QString hovered, focused, active, label;
    };
    // An id counts only while it is in the actions list, so the hovered "gone" falls through to
    // the focused "fav".
    const Case cases[] = {
        {"", "", "", ""},
        {"", "fav", "fav", "Favourite"},
        {"dl", "fav", "dl", "Download"},
        {"gone", "fav", "fav", "Favourite"},
        {"play", "dl", "play", ""}, // a pill shows no label line
    };
    for (const Case &c : cases) {
        const QString active = tvDetailActiveActionId(actions, c.hovered, c.focused);
        EXPECT_EQ(active, c.active) << c.hovered.toStdString() << "/" << c.focused.toStdString();
        EXPECT_EQ(tvDetailLabelLine(actions, active), c.label);
    }
    // the status line under the bar already says what the active button's label would
    EXPECT_EQ(tvDetailLabelLine(actions, "dl", "Download"), "");
    EXPECT_EQ(tvDetailLabelLine(actions, "fav", "Download"), "Favourite");
}

TEST(TvDetailActionBar, StaleReportsDoNotClearANewerRecord)
{
    TvDetailActionBarState state;
    state.setActions({QVariantMap{{"id", "a"}, {"label", "A"}}, QVariantMap{{"id", "b"}, {"label", "B"}}});
    state.setFocused("a", true);
    state.setFocused("b", true);
    // A loss report clears the record only if it names the recorded id. Here b is already
    // recorded, so the report about a changes nothing.
    state.setFocused("a", false); // late loss of the old button
    EXPECT_EQ(state.activeId(), "b");
    // The focus record survives a change of the list. It is matched against the current actions on
    // reading, which is why b can return without a new focus report.
    state.setActions({QVariantMap{{"id", "a"}, {"label", "A"}}});
    EXPECT_EQ(state.activeId(), ""); // b left the list
    state.setActions({QVariantMap{{"id", "b"}, {"label", "B"}}});
    EXPECT_EQ(state.activeId(), "b"); // and counts again once back
    EXPECT_EQ(state.labelLine(), "B");
}

} // namespace
