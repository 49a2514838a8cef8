/*
 * Feeds bodies, whole or in pieces, to a splitter that hands out each object of a JSON array as
 * raw bytes. split() and splitInChunks() collect everything the splitter reports into one outcome,
 * which the tests compare with tables of expected values. Objects arrive through a callback while
 * chunks are added, and the final state is read after the last chunk or after the error that
 * stopped the feeding.
 */
#include "core/api/xtream_array_splitter.h"
#include "core/api/xtream_errors.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// What the splitter reported for one body. Objects handed out before an error stay in the list.
struct SplitOutcome {
    QByteArrayList objects;
    bool accepting{true};
    bool ended{false};
    QByteArray error;
    qint64 otherEntries{0};
    bool misplacedComma{false};
};

SplitOutcome splitInChunks(const QByteArrayList &chunks)
{
    SplitOutcome out;
    // The view owns no bytes, so they are copied before the callback returns.
    XtreamArraySplitter splitter([&out](QByteArrayView object) { out.objects.append(object.toByteArray()); });
    try {
        for (const QByteArray &chunk : chunks)
            splitter.add(chunk);
    } catch (const XtreamJsonFormatError &e) {
        out.error = e.what();
    }
    // Both are asked, so a body that never reached an array gives false, whether it was refused or
    // just empty.
    out.accepting = splitter.accepting() && splitter.started();
    out.ended = splitter.ended();
    out.otherEntries = splitter.otherEntries();
    out.misplacedComma = splitter.misplacedComma();
    return out;
}

SplitOutcome split(const QByteArray &body)
{
    return splitInChunks({body});
}

TEST(XtreamArraySplitter, ReadsAfterByteOrderMarkAndBlanks)
{
    // The inner object {"c":3} is not handed out on its own: it stays part of the second entry.
    const auto out = split("\xEF\xBB\xBF\n [ {\"a\":1} ,\n{\"b\":[2,{\"c\":3}]} ]\r\n");
    EXPECT_EQ(out.objects, (QByteArrayList{"{\"a\":1}", "{\"b\":[2,{\"c\":3}]}"}));
    EXPECT_TRUE(out.ended);
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_FALSE(out.misplacedComma);
}

TEST(XtreamArraySplitter, OutcomesOfOddBodies)
{
    struct Case {
        QByteArray body;
        bool accepting;
        bool ended;
        const char *error;
        int objects;
    };
    // Only objects directly in the outer array count. In the row with [3, {"x":1}] the inner
    // object is passed over, which leaves {"y":2} as the single one.
    const std::vector<Case> cases{
        {"[]", true, true, "", 0},
        {"", false, false, "", 0},
        {"{\"a\":1}", false, false, "", 0},           // a single object is not a list
        {"<html>oops</html>", false, false, "", 0},
        {"[{\"a\":1}", true, false, "", 1},            // cut short: the caller reports it
        {"[{\"a\":1}] x", true, true, "Data after the JSON array", 1},
        {"[{\"a\":1}}]", true, false, "Unbalanced JSON array", 1},
        {"[1, \"t\", [3, {\"x\":1}], {\"y\":2}]", true, true, "", 1},
        {"\xEF\xBB[]", true, true, "", 0},              // the start of a mark is skipped too
        {" \xEF\xBB\xBF[]", false, false, "", 0},      // a mark after blanks is not one
    };
    for (const Case &c : cases) {
        const auto out = split(c.body);
        EXPECT_EQ(out.accepting, c.accepting) << c.body.constData();
        EXPECT_EQ(out.ended, c.ended) << c.body.constData();
        EXPECT_TRUE(out.error.contains(c.error)) << c.body.constData() << " gave " << out.error.constData();
        EXPECT_EQ(out.objects.size(), c.objects) << c.body.constData();
    }
}

TEST(XtreamArraySplitter, StringsHideBracketsAndEscapedQuotes)
{
    // In "\\" the quote does end the text, because the backslash before it is itself escaped. In
    // "\\\"}" the third backslash escapes the quote, so the brace after it still belongs to the
    // text.
    const QByteArray body = R"([{"n":"a } ] { [ \" } x","m":"\\"},{"k":"\\\"}"}])";
    const auto out = split(body);
    ASSERT_EQ(out.objects.size(), 2);
    EXPECT_EQ(out.objects[0], QByteArray(R"({"n":"a } ] { [ \" } x","m":"\\"})"));
    EXPECT_EQ(out.objects[1], QByteArray(R"({"k":"\\\"}"})"));
    EXPECT_TRUE(out.ended);
}

TEST(XtreamArraySplitter, EveryCutGivesTheSameObjects)
{
    // Holds a byte order mark, letters of two bytes, escapes and nesting, so some cuts fall inside
    // a letter or between a backslash and the character it escapes.
    const QByteArray body = "\xEF\xBB\xBF[{\"name\":\"Télé } \\\"Ñ\\\\\",\"ids\":[1,2]},7,{\"x\":{\"y\":\"]\"}}, \"s\"]";
    const auto whole = split(body);
    ASSERT_EQ(whole.objects.size(), 2);
    // Both ends are included, so an empty first and an empty last chunk are tried too.
    for (qsizetype a = 0; a <= body.size(); ++a) {
        const auto two = splitInChunks({body.left(a), body.mid(a)});
        EXPECT_EQ(two.objects, whole.objects) << "cut at " << a;
        EXPECT_TRUE(two.ended) << "cut at " << a;
        // The second cut moves in steps of 7 to keep the number of pairs down; b = a gives an
        // empty middle chunk.
        for (qsizetype b = a; b <= body.size(); b += 7) {
            const auto three = splitInChunks({body.left(a), body.mid(a, b - a), body.mid(b)});
            EXPECT_EQ(three.objects, whole.objects) << "cuts at " << a << ", " << b;
        }
    }
}

TEST(XtreamArraySplitter, NotesEntriesThatAreNotObjectsAndMisplacedCommas)
{
    struct Case {
        QByteArray body;
        qint64 others;
        bool misplaced;
    };
    // In [{}5] the comma is missing and the 5 is an entry that is no object, so both are noted. A
    // nested array such as [1] counts as one entry.
    for (const Case &c : {Case{"[{},{}]", 0, false}, Case{"[{} {}]", 0, true}, Case{"[{},,{}]", 0, true},
                          Case{"[,{}]", 0, true}, Case{"[{},]", 0, true}, Case{"[{}5]", 1, true},
                          Case{"[{}, 5, \"a\", [1]]", 3, false}, Case{"[\"a\" \"b\"]", 2, true}}) {
        const auto out = split(c.body);
        EXPECT_EQ(out.otherEntries, c.others) << c.body.constData();
        EXPECT_EQ(out.misplacedComma, c.misplaced) << c.body.constData();
    }
}

} // namespace
} // namespace tavoro
