// Two devices' favourite folder records merged by their own change times: renames, deletions,
// creations and assignments made on either side while the other was out of step all survive,
// and both devices end with the same record whichever merges first.
#include "core/arrangement/live_favorite_folders.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// One device's record in short form. The cases fill it by position with nested braces, so the
// order of the fields matters; the last one may be left out and is then zero.
struct Side {
    QList<LiveFavoriteFolder> folders;
    QList<std::tuple<qint64, QString, qint64>> assignments; // stream, folder ("" cleared), time
    // Folder id and the time it was deleted.
    QList<std::pair<QString, qint64>> deleted;
    // Time of the last hand-made folder order, zero if there was none.
    qint64 ordered{0};

    LiveFavoriteFolders record() const
    {
        LiveFavoriteFolders r;
        r.folders = folders;
        r.orderedAt = ordered;
        for (const auto &[stream, folder, at] : assignments) {
            // A cleared channel gets a time but no assignment. Without that time a merge could not
            // tell a channel taken out of its folder from one this device never filed.
            if (!folder.isEmpty())
                r.assignments.append({stream, folder});
            r.assignedAt.insert(stream, at);
        }
        for (const auto &[id, at] : deleted)
            r.deletedAt.insert(id, at);
        return r;
    }
};

// Both records go in, and the expected names and filings are those of local merged with remote.
// The reverse merge is held to the same filings and, apart from their order, the same names.
struct MergeCase {
    const char *name;
    Side local;
    Side remote;
    QStringList names;                 // the merged folders' names in order
    QList<std::pair<qint64, QString>> filed; // stream → folder name ("" outside every folder)
};

// Looks up by folder name because ids may differ after a merge: when f3 and f4 become one folder,
// a case needs to know only that the channel ends in "Kids". A channel outside every folder gives
// an empty name.
QString folderNameOf(const LiveFavoriteFolders &r, qint64 stream)
{
    const auto folder = r.folderById(r.folderIdOfStream(stream));
    return folder ? folder->name : QString();
}

class FolderMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(FolderMerge, EachEntryComesFromTheSideThatChangedItLast)
{
    const MergeCase &c = GetParam();
    const LiveFavoriteFolders local = c.local.record();
    const LiveFavoriteFolders remote = c.remote.record();
    // The side mergedWith is called on counts as this device, the argument as the other one. The
    // direction matters for the order of the folders.
    const LiveFavoriteFolders merged = local.mergedWith(remote);
    QStringList names;
    for (const auto &f : merged.folders)
        names.append(f.name);
    EXPECT_EQ(names, c.names);
    for (const auto &[stream, folder] : c.filed)
        EXPECT_EQ(folderNameOf(merged, stream), folder) << "stream " << stream;

    // the other device merging the same two records files every channel alike; once it has
    // the merged record, merging again changes nothing
    const LiveFavoriteFolders mirrored = remote.mergedWith(local);
    // Full equality, order included, holds only when one side has the later hand-made order. With
    // equal times the other side's new folder goes first, so here Films comes before Kids while
    // the mirrored merge may list them the other way round.
    if (c.local.ordered != c.remote.ordered)
        EXPECT_EQ(mirrored.folders, merged.folders) << "a hand-made order reaches both devices alike";
    // Taking in the merged record must bring either device to exactly that record, and a merge
    // with itself must change nothing; otherwise two devices could go on exchanging changes
    // without end.
    EXPECT_EQ(remote.mergedWith(merged), merged);
    EXPECT_EQ(local.mergedWith(merged), merged);
    EXPECT_EQ(merged.mergedWith(merged), merged);
    QStringList mirroredNames;
    for (const auto &f : mirrored.folders)
        mirroredNames.append(f.name);
    // The order was already checked against the case above, so both lists can be sorted here to
    // compare the names alone.
    mirroredNames.sort();
    names.sort();
    EXPECT_EQ(mirroredNames, names);
    for (const auto &[stream, folder] : c.filed)
        EXPECT_EQ(folderNameOf(mirrored, stream), folder) << "mirrored, stream " << stream;
    // The times must survive storing as well, since the next merge depends on them.
    EXPECT_EQ(LiveFavoriteFolders::decode(merged.encode()), merged);
}

// Shared starting folders, stamped 100, so each rename or deletion in the cases, timed 200 or
// later, is newer than they are.
const LiveFavoriteFolder news{"f1", "News", 100};
const LiveFavoriteFolder sport{"f2", "Sport", 100};

// The later time decides for each entry on its own. A rename at 300 beats a deletion at 200 and
// keeps channel 7 filed, while a deletion at 400 beats the same rename. Channel 9 goes to News
// because 600 is later than 500. "Kids" and "kids" differ only in case and become one folder
// holding both channels. Folder names and folder order also have separate times: the order from
// 800 is taken together with the name from 950.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderMerge,
    ::testing::Values(
        MergeCase{"rename here, other folder deleted there",
                  {{{"f1", "Headlines", 300}, sport}, {{7, "f2", 100}}, {}},
                  {{news}, {{7, "f2", 100}}, {{"f2", 250}}},
                  {"Headlines"},
                  {{7, ""}}},
        MergeCase{"rename here after the other side deleted the same folder: the rename wins",
                  {{{"f1", "Headlines", 300}, sport}, {{7, "f1", 100}}, {}},
                  {{sport}, {{7, "f1", 100}}, {{"f1", 200}}},
                  {"Sport", "Headlines"},
                  {{7, "Headlines"}}},
        MergeCase{"delete here after the other side renamed it: the deletion wins",
                  {{sport}, {{7, "", 100}}, {{"f1", 400}}},
                  {{{"f1", "Headlines", 300}, sport}, {{7, "f1", 100}}, {}},
                  {"Sport"},
                  {{7, ""}}},
        MergeCase{"both renamed: the later name",
                  {{{"f1", "Morning", 300}}, {}, {}},
                  {{{"f1", "Evening", 500}}, {}, {}},
                  {"Evening"},
                  {}},
        MergeCase{"a folder made on each side: both kept, the other side's first",
                  {{news, {"f3", "Kids", 300}}, {{5, "f3", 300}}, {}},
                  {{news, {"f4", "Films", 310}}, {{6, "f4", 310}}, {}},
                  {"News", "Films", "Kids"},
                  {{5, "Kids"}, {6, "Films"}}},
        MergeCase{"the same name made on both sides: one folder with both channels",
                  {{{"f3", "Kids", 300}}, {{5, "f3", 300}}, {}},
                  {{{"f4", "kids", 310}}, {{6, "f4", 310}}, {}},
                  {"Kids"},
                  {{5, "Kids"}, {6, "Kids"}}},
        MergeCase{"a channel moved on both sides: the later move",
                  {{news, sport}, {{9, "f1", 600}}, {}},
                  {{news, sport}, {{9, "f2", 500}}, {}},
                  {"News", "Sport"},
                  {{9, "News"}}},
        MergeCase{"taken out of its folder there later than filed here",
                  {{news}, {{9, "f1", 600}}, {}},
                  {{news}, {{9, "", 700}}, {}},
                  {"News"},
                  {{9, ""}}},
        MergeCase{"reordered here later than there: this side's order, the other side's new folder after it",
                  {{sport, news}, {}, {}, 900},
                  {{news, sport, {"f4", "Films", 310}}, {}, {}, 800},
                  {"Sport", "News", "Films"},
                  {}},
        MergeCase{"reordered there later: that order, a folder renamed here keeps its new name",
                  {{{"f1", "Headlines", 950}, sport}, {}, {}, 700},
                  {{sport, news}, {}, {}, 800},
                  {"Sport", "Headlines"},
                  {}},
        MergeCase{"records without times: nothing is dropped",
                  {{{"f1", "News", 0}}, {}, {}},
                  {{{"f2", "Sport", 0}}, {}, {}},
                  {"Sport", "News"},
                  {}}),
    [](const auto &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and needs
        // each name to be unique, so two cases must not differ in punctuation alone.
        std::string name = info.param.name;
        // The cast is needed because std::isalnum is undefined for negative char values.
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(LiveFavoriteFolders, TimesAndMarksTravelInTheStoredTextAndOldTextStaysAsItWas)
{
    const QString old = QStringLiteral(R"({"v":1,"folders":[{"id":"f1","name":"News"}],"items":{"7":"f1"}})");
    EXPECT_EQ(LiveFavoriteFolders::decode(old).encode(), old) << "a record without times keeps its text";

    // Channel 8 is cleared, so the stored text has to carry its time without an item beside it.
    const LiveFavoriteFolders timed = Side{{{"f1", "News", 1700}}, {{7, "f1", 1800}, {8, "", 1900}}, {{"f2", 2000}}}.record();
    const LiveFavoriteFolders back = LiveFavoriteFolders::decode(timed.encode());
    EXPECT_EQ(back, timed);
    EXPECT_EQ(back.folders[0].changedAt, 1700);
    EXPECT_EQ(back.assignedAt.value(8), 1900);
    EXPECT_EQ(back.deletedAt.value("f2"), 2000);

    // a deletion mark of a folder that is there, and bad times, are dropped on reading
    const auto odd = LiveFavoriteFolders::decode(
        R"({"folders":[{"id":"f1","name":"News","t":-5}],"items":{},"times":{"7":"x","8":1.5,"9":12},"deleted":{"f1":10," ":10,"f3":0}})");
    // A negative time is read as zero, which means no time.
    EXPECT_EQ(odd.folders[0].changedAt, 0);
    // "x" and 1.5 are no whole numbers and are dropped; 9 keeps its time although no item names
    // that channel.
    EXPECT_EQ(odd.assignedAt.keys(), QList<qint64>{9});
    // f1 still exists, the blank id names nothing and zero is no time, so none of the three marks
    // is left.
    EXPECT_TRUE(odd.deletedAt.isEmpty());

    LiveFavoriteFolders ordered = timed;
    ordered.orderedAt = 2100;
    // The order time is written as the last key of the text.
    EXPECT_TRUE(ordered.encode().endsWith(QStringLiteral(",\"ordered\":2100}")));
    EXPECT_EQ(LiveFavoriteFolders::decode(ordered.encode()).orderedAt, 2100);

    // old marks are forgotten, an old time of a filed channel is kept
    const auto trimmed = timed.withoutMarksBefore(1950);
    // Both assignment times, 1800 and 1900, are older than the limit of 1950. Channel 7 is filed
    // and keeps its time; channel 8 is cleared, so its time is only a mark and goes.
    EXPECT_EQ(trimmed.assignedAt.keys(), QList<qint64>{7});
    // The deletion at 2000 is newer than the limit and stays.
    EXPECT_EQ(trimmed.deletedAt.keys(), QStringList{"f2"});
}

} // namespace
} // namespace tavoro
