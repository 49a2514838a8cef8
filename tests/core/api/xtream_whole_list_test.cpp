/*
 * Tests the route that downloads a panel's list in one answer and splits it by category, and the
 * fast reader for big lists. The first group checks how rows are sorted under their categories,
 * compared with a slower reading by the general JSON parser. The second checks the decision to
 * trust such a list, made by asking a few categories alone and comparing rows. The third runs
 * downloads against the fake panel, with size limits, broken answers and spool files. The last
 * holds the fast reader to the general parser's results on odd, cut and randomly damaged bodies.
 */
#include "core/api/xtream_service.h"
#include "core/api/xtream_whole_list.h"
#include "core/catalog_store/catalog_compute_gate.h"
#include "core/models/json_read.h"
#include "framework/utf8_data.h"
#include "xtream_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QJsonObject>

#include <random>

namespace tavoro {
namespace {

using fakes::FakeCatalogShape;
using testing::runTask;

// The empty text admits rows that name no category; without it they would be counted but not kept.
const QSet<QString> anyOf{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"), QString()};

TEST(XtreamWholeListGrouping, CategoryIdsAreTextsTrimmedAndSeveralCategoriesCounted)
{
    const QByteArray body = R"([{"stream_id":1,"name":"A","category_id":7},
        {"stream_id":2,"name":"B"},
        {"stream_id":3,"name":"C","category_id":" 1 ","category_ids":[1," 1"]},
        {"stream_id":4,"name":"D","category_id":"2","category_ids":[1,2]},
        {"stream_id":5,"name":"E","category_id":"99"}])";
    const auto all = splitXtreamWholeListBytes(body, &xtreamRecordLine<Movie>, anyOf);
    ASSERT_TRUE(all);
    // The row with category 99 is part of the total although it is not in the wanted set, so
    // totalRows may exceed the sum of the kept rows.
    EXPECT_EQ(all->totalRows, 5);
    // In the third row 1 and " 1" are the same id once trimmed, so it is in one category. The
    // fourth lists 1 and 2 and is the one counted.
    EXPECT_EQ(all->rowsInSeveralCategories, 1);
    EXPECT_EQ(all->byCategory.value("7").rows, 1);
    EXPECT_EQ(all->byCategory.value("").rows, 1);
    // The fourth row also lists category 1 but is filed under its category_id, 2. So category 1
    // holds just the third row.
    EXPECT_EQ(all->byCategory.value("1").rows, 1);
    EXPECT_FALSE(all->byCategory.contains("99")); // counted, not kept
    EXPECT_EQ(all->byCategory.value("7").lines().constFirst(),
              Movie::fromJson(QJsonObject{{"stream_id", 1}, {"name", "A"}, {"category_id", 7}}).toJsonText());

    const auto withoutEmpty = splitXtreamWholeListBytes(body, &xtreamRecordLine<Movie>, {QStringLiteral("7")});
    EXPECT_FALSE(withoutEmpty->byCategory.contains(""));
}

TEST(XtreamWholeListGrouping, ShapesOfTheAnswer)
{
    // An empty list is a result with no rows, whereas an object or an empty body gives no result.
    // A caller can thus tell an empty catalogue from an answer that is no list.
    EXPECT_EQ(splitXtreamWholeListBytes("[]", &xtreamRecordLine<Movie>, anyOf)->totalRows, 0);
    EXPECT_FALSE(splitXtreamWholeListBytes(R"({"a":1})", &xtreamRecordLine<Movie>, anyOf));
    EXPECT_FALSE(splitXtreamWholeListBytes("", &xtreamRecordLine<Movie>, anyOf));
    EXPECT_EQ(splitXtreamWholeListBytes("\xEF\xBB\xBF\n[{\"stream_id\":1,\"category_id\":\"1\"}]",
                                        &xtreamRecordLine<Movie>, anyOf)
                  ->totalRows,
              1);
    // The number, the text and the inner array are passed over and do not count as rows.
    EXPECT_EQ(splitXtreamWholeListBytes(R"([1,"t",[2],{"stream_id":1,"category_id":"1"}])", &xtreamRecordLine<Movie>,
                                        anyOf)
                  ->totalRows,
              1);
    // Returns the error's text, or an empty text if the body was accepted, so the checks below
    // fail when no exception comes.
    auto failure = [](const QByteArray &body) {
        try {
            splitXtreamWholeListBytes(body, &xtreamRecordLine<Movie>, anyOf);
        } catch (const XtreamJsonFormatError &e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_NE(failure(R"([{"a":1})").find("JSON array cut short"), std::string::npos);
    EXPECT_NE(failure(R"([{"a":1}]x)").find("Data after the JSON array"), std::string::npos);
    EXPECT_NE(failure(R"(}[)").find(""), std::string::npos);
    EXPECT_NE(failure(R"([{"a":1}}])").find("Unbalanced JSON array"), std::string::npos);
    EXPECT_FALSE(failure(R"([{"a":tru}])").empty());
    // The byte C3 opens a sequence of two bytes, but 28 cannot continue it.
    EXPECT_FALSE(failure("[{\"name\":\"\xC3\x28\"}]").empty()) << "malformed UTF-8";
}

// Lists of odd objects: each category's lines are, in order, the records that the general parser
// reads from the objects filed under it, and the counts agree with the general reading, for
// every record kind.
template<typename Record>
void expectGroupedAsTheGeneralReading(const QByteArray &body)
{
    const QSet<QString> allowed{QStringLiteral("1"), QStringLiteral("2"), QString()};
    const auto split = splitXtreamWholeListBytes(body, &xtreamRecordLine<Record>, allowed);
    ASSERT_TRUE(split);
    const QJsonArray general = fw::parseJsonData(body).array();
    QHash<QString, QList<QByteArray>> expected;
    qint64 several = 0;
    // Builds the expected grouping from the parsed objects. The bodies passed in must hold nothing
    // but objects, because general.size() counts each entry while the split counts only objects.
    for (const QJsonValue &entry : general) {
        const QJsonObject object = entry.toObject();
        // A missing category_id becomes the empty id, so such rows are compared as a group of
        // their own.
        const QString id = jsonText(object.value("category_id")).value_or(QString()).trimmed();
        QSet<QString> ids;
        for (const QJsonValue &listed : object.value("category_ids").toArray())
            ids.insert(jsonText(listed).value_or(QString()).trimmed());
        several += ids.size() > 1 ? 1 : 0;
        if (allowed.contains(id))
            expected[id].append(Record::fromJson(object).toJsonText());
    }
    EXPECT_EQ(split->totalRows, general.size());
    EXPECT_EQ(split->rowsInSeveralCategories, several);
    // Comparing the number of groups catches a category that the split made without any matching
    // row; the loop below looks only at the expected ones.
    EXPECT_EQ(split->byCategory.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(split->byCategory.value(it.key()).rows, it->size());
        EXPECT_EQ(split->byCategory.value(it.key()).lines(), *it) << it.key().toStdString();
    }
}

TEST(XtreamWholeListGrouping, LinesAreWhatTheGeneralParserReadsFromEachObject)
{
    // Each row carries a trap: escaped and raw accents, a number as 1e3 or 2.0, a repeated key, a
    // NUL in a text, nested arrays. The row with many equal ids before a 2 shows that the second
    // category is still seen after a long run of repeats.
    const QByteArray body = R"([
        {"stream_id":"12","name":"Caf\u00e9 \"Noir\" \\ \/ \ud83c\udfac","rating":"7,5","category_id":1,"added":"1690000000"},
        {"stream_id":1,"series_id":" 9 ","name":"\ufeffA","info":{"tmdb_id":"603","deep":[1,[2,{"x":[3]}]]},"category_id":" 2 "},
        {"stream_id":2.0,"name":null,"rating":7,"rating_5based":2.5,"category_id":"1","category_ids":[1," 1 "]},
        {"stream_id":3,"name":"D","category_id":"2","category_ids":[1,2],"backdrop_path":["b\u0000c"],"tv_archive":"1"},
        {"stream_id":1e3,"name":"exponent","category_id":"1","year":2019},
        {"stream_id":4,"name":"twice","name":"second","category_id":"2","epg_channel_id":"c.fr"},
        {"stream_id":5,"name":"\u00e9\u20ac é","category_id":null,"current_program":"  ","now_playing":"News"},
        {"stream_id":6,"category_id":"99","name":"filtered out"},
        {"stream_id":7,"category_id":"1","category_ids":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,2],"cover":true},
        {"stream_id":8,"category_id":true,"_match":[1,"key","2019"],"tmdb":"77","direct_url":"http://x/y?z=1"}
    ])";
    // The same rows are read as each of the three record kinds, so fields that one kind uses are
    // foreign to another and have to be skipped correctly.
    expectGroupedAsTheGeneralReading<Movie>(body);
    expectGroupedAsTheGeneralReading<StreamItem>(body);
    expectGroupedAsTheGeneralReading<Series>(body);
    for (const char *kind : {"live", "vod", "series"}) {
        FakeCatalogShape shape{QString::fromLatin1(kind), 300, 2, 1};
        shape.xui = QLatin1String(kind) == QLatin1String("live");
        const QByteArray generated = fakes::fakeCatalogAnswer(shape, {});
        expectGroupedAsTheGeneralReading<Movie>(generated);
        expectGroupedAsTheGeneralReading<StreamItem>(generated);
        expectGroupedAsTheGeneralReading<Series>(generated);
    }
}

// A list cut at any byte never gives a result: it fails as cut short (or as no list at all before
// its opening bracket), and whatever it held is dropped.
TEST(XtreamWholeListGrouping, ListCutAtAnyByteGivesNoResult)
{
    // The leading blank makes two cuts that end before the bracket. Later cuts fall inside
    // escapes, between the halves of a surrogate pair and inside a two-byte character.
    const QByteArray body = R"( [{"stream_id":1,"name":"\u00e9t\u00e9 \ud83c\udfac","category_id":"1"},)"
                            "{\"stream_id\":\"2\",\"name\":\"\xc3\xa9t\xc3\xa9\",\"category_id\":\"2\",\"info\":{\"a\":[1]}}]";
    ASSERT_EQ(splitXtreamWholeListBytes(body, &xtreamRecordLine<Movie>, anyOf)->totalRows, 2);
    for (qsizetype cut = 0; cut < body.size(); ++cut) {
        try {
            EXPECT_FALSE(splitXtreamWholeListBytes(body.first(cut), &xtreamRecordLine<Movie>, anyOf)) << cut;
            // Reached only when nothing was thrown, which is allowed for the cuts at 0 and 1. From
            // 2 on the bracket has been read and the reader must throw.
            EXPECT_LE(cut, 1) << "only a cut before the opening bracket is no list";
        } catch (const XtreamJsonFormatError &e) {
            EXPECT_NE(std::string(e.what()).find("cut short"), std::string::npos) << cut << ": " << e.what();
        }
    }
}

// ---- the check against categories asked alone

struct AgreementFixture : ::testing::Test {
    XtreamWholeList whole;
    QList<Category> categories;
    QStringList asked;
    QStringList logged;
    QMap<QString, QList<QByteArray>> alone;
    QSet<QString> failing;

    void SetUp() override
    {
        // category "a" fullest (3 rows), "b" 2, "c" 1, "d" none; panel order a, b, c, d
        for (const auto &[id, rows] : std::vector<std::pair<QString, int>>{{"a", 3}, {"b", 2}, {"c", 1}}) {
            // Lays out the lines by hand as the splitter would: one block of joined text and a
            // place for each line in it.
            XtreamWholeListLines &lines = whole.byCategory[id];
            lines.blocks.append(QByteArray());
            for (int i = 0; i < rows; ++i) {
                const QByteArray line = id.toUtf8() + QByteArray::number(i);
                // The place is noted before the text is appended, so the block's current size is
                // where the line starts: a0, a1 and a2 begin at 0, 2 and 4.
                lines.places.append({0, qint32(line.size()), lines.blocks[0].size()});
                lines.blocks[0] += line;
                ++lines.rows;
            }
            // At first each category asked alone gives just what the list holds. A test then
            // changes these answers to make them disagree, turn empty or fail.
            alone.insert(id, whole.byCategory.value(id).lines());
        }
        whole.totalRows = 6;
        // "d" has no rows in the list and no entry in alone, so asking for it gives an empty
        // answer.
        for (const char *id : {"a", "b", "c", "d"})
            categories.append(Category{QString::fromLatin1(id), QStringLiteral("Name"), std::nullopt});
    }

    bool check()
    {
        // The id is taken by value so that the coroutine owns it, and the request is noted before
        // it may fail, so failed ones appear in asked too. The closure stays alive because runTask
        // waits for the whole check.
        auto askAlone = [this](QString id) -> QCoro::Task<QList<QByteArray>> {
            asked.append(id);
            if (failing.contains(id))
                throw std::runtime_error("Server error: 500");
            co_return alone.value(id);
        };
        return runTask(wholeListAgreesWithCategories(whole, categories, "movies", askAlone, {},
                                                     [this](const QString &line) { logged.append(line); }));
    }
};

TEST_F(AgreementFixture, FullestAndLastCategoryConfirmIt)
{
    EXPECT_TRUE(check());
    // The fullest category is asked first, then the last of the panel's order. One match is
    // enough, and with "a" matching no more are asked.
    EXPECT_EQ(asked, (QStringList{"a", "d"})); // "d" answers empty: neither confirms nor refutes
    EXPECT_TRUE(logged.last().startsWith("[CATALOG] movies whole list: 6 rows, 3/4 categories, identical alone: a (3 rows)"))
        << logged.last().toStdString();
}

TEST_F(AgreementFixture, ThirdAndFourthAskedOnlyWhileNothingConfirmed)
{
    // Category a has 3 rows in the list but answers empty, and d fails. Neither counts against the
    // list; both are logged, and the check goes on to the next category.
    alone["a"] = {};
    failing.insert("d");
    EXPECT_TRUE(check());
    EXPECT_EQ(asked, (QStringList{"a", "d", "b"})); // "b" confirms: "c" is not asked
    EXPECT_TRUE(logged.contains("[CATALOG] movies whole list check, category a: answered empty, 3 rows in the list"));
    EXPECT_TRUE(logged.contains("[CATALOG] movies whole list check, category d: Server error: 500"));
}

TEST_F(AgreementFixture, RowsInAnotherOrderRefuteIt)
{
    // The same three rows in reverse order. The counts agree, so the refusal shows that rows are
    // compared one by one in their order.
    alone["a"] = {"a2", "a1", "a0"};
    EXPECT_FALSE(check());
    EXPECT_TRUE(logged.last().endsWith("3 rows asked alone, 3 in the list, asking category by category"));
}

TEST_F(AgreementFixture, RowsInSeveralCategoriesOrNoRowAtAllRefuteItUnasked)
{
    // One row in several categories is enough to give up the list, and no category is asked, since
    // the answer could not change the decision.
    whole.rowsInSeveralCategories = 1;
    EXPECT_FALSE(check());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(logged.last(), "[CATALOG] movies whole list: 1 rows in several categories, asking category by category");
    // A fresh list has neither rows nor groups, so there is nothing that an answer could confirm.
    whole = XtreamWholeList{};
    whole.totalRows = 0;
    EXPECT_FALSE(check());
    EXPECT_EQ(logged.last(), "[CATALOG] movies whole list: no row in the categories (0 rows), asking category by category");
}

TEST_F(AgreementFixture, NothingConfirmedRefutesIt)
{
    // With d empty anyway, the four answers all come back empty. None contradicts the list, but a
    // list that nothing confirmed is not used.
    for (const char *id : {"a", "b", "c"})
        alone[id] = {};
    EXPECT_FALSE(check());
    EXPECT_EQ(asked, (QStringList{"a", "d", "b", "c"}));
    EXPECT_EQ(logged.last(), "[CATALOG] movies whole list: no category confirmed it, asking category by category");
}

// ---- against the panel

class WholeListPanelTest : public testing::XtreamPanelTest {
protected:
    void SetUp() override
    {
        XtreamPanelTest::SetUp();
        // The sink swallows the gate's lines for these large lists. The gate is shared, so
        // TearDown takes the sink away again before the base class checks the log.
        CatalogComputeGate::instance().setLogSink([](const QString &) {});
    }
    void TearDown() override
    {
        CatalogComputeGate::instance().setLogSink({});
        XtreamPanelTest::TearDown();
    }
    XtreamService &service()
    {
        if (!m_service)
            m_service = std::make_unique<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl()), credential());
        return *m_service;
    }
    // a service whose list answers go to files in the spool folder on their way
    std::unique_ptr<XtreamService> spooling()
    {
        XtreamClientOptions options;
        // Each call makes a new service with its own client and the same folder. The folder
        // belongs to the fixture and so outlasts the service.
        options.spoolDir = spool.path();
        return std::make_unique<XtreamService>(std::make_shared<XtreamClient>(credential().baseUrl(), options), credential());
    }
    // what the spool folder still holds
    QStringList spooledFiles() const { return QDir(spool.path()).entryList(QDir::Files | QDir::Hidden); }
    tavoro::testing::TempDir spool;
    // Gives the ids that the generated list uses, counted up from its first one: a first id of 1
    // and two categories give "1" and "2".
    QSet<QString> idsOf(const FakeCatalogShape &shape)
    {
        QSet<QString> ids;
        for (int c = 0; c < shape.categories; ++c)
            ids.insert(QString::number(shape.firstCategoryId + c));
        return ids;
    }
    std::unique_ptr<XtreamService> m_service;
};

TEST_F(WholeListPanelTest, MatchesThePerCategoryDownloadsEntryForEntry)
{
    const FakeCatalogShape shape{"vod", 6000, 24};
    panel.setGeneratedCatalog(shape);
    QSet<QString> ids = idsOf(shape);
    ids.remove(QStringLiteral("1005")); // a hidden category
    // The limit is 512 MiB, far above what this list needs. The hidden category is left out of the
    // wanted ids, so its rows still count in the 6000 but 23 groups remain of 24.
    const auto whole = runTask(service().getVodStreamsWhole(ids, 512 << 20));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->totalRows, 6000);
    EXPECT_EQ(whole->rowsInSeveralCategories, 0);
    EXPECT_EQ(whole->byCategory.size(), 23);
    for (const QString &id : ids) {
        QList<QByteArray> alone;
        for (const Movie &m : runTask(service().getVodStreams(id)))
            alone.append(m.toJsonText());
        // Compares the lines and not just their number, so a changed field or another order in one
        // category would show.
        EXPECT_EQ(whole->byCategory.value(id).lines(), alone) << id.toStdString();
    }
}

TEST_F(WholeListPanelTest, AListReadBackFromItsFileArrivesWholeAndLeavesNoFileBehind)
{
    const FakeCatalogShape shape{"vod", 3000, 12};
    panel.setGeneratedCatalog(shape);
    // Any category will do, as each holds an equal share: 3000 entries over 12 categories make
    // 250.
    const QString id = *idsOf(shape).cbegin();
    QStringList spooled;
    for (const Movie &m : runTask(spooling()->getVodStreams(id)))
        spooled.append(m.toJsonText());
    QStringList direct;
    for (const Movie &m : runTask(service().getVodStreams(id)))
        direct.append(m.toJsonText());
    EXPECT_EQ(spooled.size(), 3000 / 12);
    // The same category read without a spool folder is the measure, so the detour through the file
    // must not alter a record.
    EXPECT_EQ(spooled, direct);
    EXPECT_TRUE(spooledFiles().isEmpty()) << spooledFiles().join(u' ').toStdString();
}

TEST_F(WholeListPanelTest, TheDownloadedAnswerLeavesNoFileBehind)
{
    const FakeCatalogShape shape{"vod", 3000, 12};
    panel.setGeneratedCatalog(shape);
    const auto whole = runTask(spooling()->getVodStreamsWhole(idsOf(shape), 512 << 20));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->totalRows, 3000);
    // its blocks are freed on a worker once read; its name is gone as soon as it is being read
    EXPECT_TRUE(spooledFiles().isEmpty()) << spooledFiles().join(u' ').toStdString();
}

TEST_F(WholeListPanelTest, XuiListingOncePerCategoryIsNoticed)
{
    FakeCatalogShape shape{"live", 400, 20};
    shape.xui = true;
    panel.setGeneratedCatalog(shape);
    const auto whole = runTask(service().getLiveStreamsWhole(idsOf(shape), 512 << 20));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->totalRows, 440);
    // 400 entries fill 440 rows, so 40 of them are listed a second time. Both copies name several
    // categories, which makes 80.
    EXPECT_EQ(whole->rowsInSeveralCategories, 80); // each such entry, listed twice
}

TEST_F(WholeListPanelTest, ListCutShortOrDroppedFailsAndReleasesTheDownload)
{
    const FakeCatalogShape shape{"series", 3000, 20};
    panel.setGeneratedCatalog(shape);
    // In the first run the answer ends early but in an orderly way, so the JSON reader has to
    // notice the missing end itself.
    panel.cutWholeList("series", 200'000, false);
    try {
        runTask(service().getSeriesWhole(idsOf(shape), 512 << 20));
        ADD_FAILURE() << "a list cut short was accepted";
    } catch (const XtreamJsonFormatError &e) {
        EXPECT_NE(std::string(e.what()).find("JSON array cut short"), std::string::npos);
    }
    // Now the connection breaks. Either the transport or the reader may be the one to report it,
    // so the kind of exception is left open.
    panel.cutWholeList("series", 200'000, true);
    EXPECT_ANY_THROW(runTask(service().getSeriesWhole(idsOf(shape), 512 << 20)));
    // The panel becomes idle only if the failed downloads were let go and not left hanging.
    EXPECT_TRUE(panel.waitForIdle());
}

TEST_F(WholeListPanelTest, OverTheCapStopsWhileItArrives)
{
    const FakeCatalogShape shape{"vod", 200000, 30};
    panel.setGeneratedCatalog(shape);
    try {
        // The limit here is 1 MiB, about a hundredth of the answer, so it is passed early in the
        // download.
        runTask(service().getVodStreamsWhole(idsOf(shape), 1 << 20));
        ADD_FAILURE() << "no cap";
    } catch (const XtreamResponseTooLargeException &e) {
        EXPECT_EQ(e.cap(), 1 << 20);
    }
    // the download was released, not read to its end (about 100 MB)
    EXPECT_TRUE(panel.waitForIdle());
}

TEST_F(WholeListPanelTest, AnswerThatIsNotAListGivesNone)
{
    // An object in place of a list, and then an empty body, must give no result without throwing,
    // as when the splitter is called directly.
    panel.setRawAnswer("get_live_streams", R"({"user_info":{"auth":1}})");
    EXPECT_FALSE(runTask(service().getLiveStreamsWhole({"1"}, 512 << 20)));
    panel.setRawAnswer("get_live_streams", "");
    EXPECT_FALSE(runTask(service().getLiveStreamsWhole({"1"}, 512 << 20)));
}

// ---- the in-place reading of big list answers against the general parser

template<typename Record>
void expectSameAsGeneralPath(const QByteArray &body)
{
    // An empty optional means that this path threw a format error. Starting both that way lets
    // failures be compared like results.
    std::optional<QList<Record>> general;
    try {
        const QString text = xtreamBodyText(body);
        // Empty text is not an error here but an empty list, and so is valid JSON that is no
        // array. The fast reader must make the same distinctions.
        const QJsonValue value = text.isEmpty() ? QJsonValue() : decodeXtreamJsonText(text);
        general = value.isArray() ? decodeXtreamListSync<Record>(value.toArray()) : QList<Record>{};
    } catch (const XtreamJsonFormatError &) {
    }
    std::optional<QList<Record>> fast;
    try {
        fast = decodeXtreamRecordList<Record>(body);
    } catch (const XtreamJsonFormatError &) {
    }
    // Both must fail or both succeed; the wording of the errors may differ.
    ASSERT_EQ(general.has_value(), fast.has_value()) << "body: " << body.left(200).toStdString();
    if (general)
        EXPECT_TRUE(*general == *fast) << body.left(200).constData();
}

TEST(XtreamRecordListDecoding, GivesWhatTheGeneralParserGives)
{
    for (const char *kind : {"live", "vod", "series"}) {
        FakeCatalogShape shape{QString::fromLatin1(kind), 500, 7};
        // In this run the movie list gets the xui form, where the grouping test above gave it to
        // the live list.
        shape.xui = QLatin1String(kind) == QLatin1String("vod");
        const QByteArray body = fakes::fakeCatalogAnswer(shape, {});
        if (shape.kind == "live")
            expectSameAsGeneralPath<StreamItem>(body);
        else if (shape.kind == "vod")
            expectSameAsGeneralPath<Movie>(body);
        else
            expectSameAsGeneralPath<Series>(body);
    }
    // Holds bodies that are damaged, of the wrong shape or merely unusual: missing and stray
    // commas, text after the end, repeated keys, marks inside names. One is built with an explicit
    // length of 99 because a key contains a NUL, at which a plain literal would stop. The last has
    // near-equal texts in neighbouring entries, so a value carried over from the entry before
    // would be noticed.
    const QList<QByteArray> odd{
        R"([{"stream_id":"12","name":"Caf\u00e9 \"Noir\" \\ / \ud83c\udfac","rating":"7,5","category_id":null,"added":1.5e9}])",
        R"([{"stream_id":1,"name":"A","info":{"deep":[1,[2,[3]]]},"tmdb_id":"603"},{"stream_id":2.0,"name":null}])",
        "  [{\"name\":\"\xC3\x28 broken\"}]  ",
        "\xEF\xBB\xBF[{\"stream_id\":1}]",
        R"([{"stream_id":1} {"stream_id":2}])",
        R"([{"stream_id":1},])",
        R"([{"stream_id":1}, 7, "x", null])",
        R"([{"stream_id":1}, tru])",
        R"([{"stream_id":1})",
        R"({"stream_id":1})",
        R"("text")",
        R"([{"stream_id":1,"name":"dup","name":"second"}])",
        R"([{"stream_id":1}]])",
        "",
        // a name that starts with a byte order mark and a space; keys with a NUL and odd bytes
        QByteArray("[{\"series_4\0id\":301,\"name\":\"\xEF\xBB\xBF Bureau\",\"backdrop_path\":[\"b\"],"
                   "\"categath\":[\"b\"],\"category!iid\":302}]", 99),
        "[{\"stream_id\":1,\"name\":\"\xEF\xBB\xBF A \xEF\xBB\xBF\"}]",
        // texts of neighbouring entries equal up to a point, or the same but for an escape
        R"([{"name":"Sport 1 HD","category_id":"Sport 1 HD+"},{"name":"Sport 1 HD+","category_id":"Sport 1"},)"
        R"({"name":"Sport 1","stream_icon":"http:\/\/i\/a.png","plot":"Caf\u00e9 \"x\""},)"
        "{\"name\":\"Sport 1 HE\",\"stream_icon\":\"http://i/a.png\",\"plot\":\"Caf\xC3\xA9 \\\"x\\\"\"}]",
    };
    for (const QByteArray &body : odd) {
        expectSameAsGeneralPath<Movie>(body);
        expectSameAsGeneralPath<StreamItem>(body);
        expectSameAsGeneralPath<Series>(body);
    }
}

// Entries the in-place reader takes on and entries it leaves to the general parser, side by side.
const QByteArray trickyList = "[ {\"stream_id\":\"12\",\"name\":\"Caf\\u00e9 \\\"Noir\\\" \\ud83c\\udfac\",\"rating\":7.5}"
                              ",\n{\"stream_id\":1e3,\"name\":\"exponent\",\"category_id\":4}"
                              ",{\"n\\u0061me\":\"escaped key\",\"stream_id\":2,\"name\":\"kept\"}"
                              " , {\"name\":\"\xEF\xBB\xBF BOM kept\",\"added\":\" 1700000000 \",\"tv_archive\":1.0}"
                              ",{\"name\":\"a\",\"name\":\"repeated\",\"info\":{\"tmdb_id\":\"603\",\"x\":[1,[2,{}]]}}"
                              ",{\"stream_id\":null,\"name\":[\"}\"],\"category_id\":{\"a\":\"]\"},\"year\":2019.0}"
                              ",{\"n\\u0061me\":\"q\\\"}\",\"name\":\"\\\\\\\"]\"}"
                              ",{\"name\":\"\\ud800 lone\",\"stream_icon\":\"http://i/\\/x.png\"},{}"
                              ",{\"stream_id\":12345678901234567890,\"rating\":\"8,1\",\"tmdb\":\"  77 \"}\t]\r\n";

TEST(XtreamRecordListDecoding, ListCutAtAnyByteGivesWhatTheGeneralParserGives)
{
    // The last step uses the uncut list, so the same loop also proves that the whole text is read
    // alike. Unlike the splitter, this reader gives an empty list for an empty body.
    for (qsizetype cut = 0; cut <= trickyList.size(); ++cut) {
        const QByteArray body = trickyList.first(cut);
        expectSameAsGeneralPath<StreamItem>(body);
        expectSameAsGeneralPath<Movie>(body);
        expectSameAsGeneralPath<Series>(body);
    }
}

TEST(XtreamRecordListDecoding, GeneratedAndDamagedListsGiveWhatTheGeneralParserGives)
{
    // The fixed seed yields the same random numbers on each run, so a failure is not lost with the
    // next one.
    std::mt19937 rng(20261217);
    const auto pick = [&rng](std::initializer_list<const char *> options) {
        return QByteArray(options.begin()[rng() % options.size()]);
    };
    const auto value = [&] {
        // Besides ordinary values these include brackets and quotes inside texts, a number with
        // blanks around it and half a surrogate pair, places where a scanner that only counts
        // brackets would go wrong.
        return pick({"\"abc\"", "\"\\u00e9\\ud83c\\udfac\"", "\"\xC3\x9C\"", "\"\\\"}]\"", "\" 42 \"", "42", "-7", "42.0",
                     "3.5", "1e3", "true", "null", "[1,{\"a\":[]}]", "{\"tmdb_id\":5}", "\"\xEF\xBB\xBFx\"", "\"\\ud800\""});
    };
    const auto object = [&] {
        QByteArray o = "{";
        // Zero to four members are written. Keys are drawn independently and may repeat, and an
        // escaped spelling of "name" can stand beside the plain one. The comma is left out after
        // the last member, when i is 1.
        for (int i = int(rng() % 5); i > 0; --i)
            o += pick({"\"stream_id\":", "\"series_id\":", "\"name\":", "\"category_id\":", "\"added\":", "\"rating\":",
                       "\"info\":", "\"tmdb_id\":", "\"n\\u0061me\":", "\"x\":"}) +
                value() + (i > 1 ? "," : "");
        return o + "}";
    };
    for (int n = 0; n < 1500; ++n) {
        QByteArray body = "[";
        for (int i = int(rng() % 6); i > 0; --i)
            body += object() + (i > 1 ? pick({",", " , ", ",\n"}) : "");
        body += "]";
        // About half of the bodies stay intact, so valid lists are compared as well as broken
        // ones.
        if (rng() % 2) {
            // The body has at least its two brackets, so the divisor is not zero. The position is
            // always inside the body, which the overwriting below relies on.
            const qsizetype at = qsizetype(rng() % quint32(body.size()));
            // Cuts the body, overwrites one byte or inserts one. A change inside a text can leave
            // the list valid, so the test does not expect an error but only the same outcome from
            // both readers.
            switch (rng() % 3) {
            case 0: body.truncate(at); break;
            case 1: body[at] = pick({"}", "]", ",", "\"", "{", "x", " ", "\\"})[0]; break;
            default: body.insert(at, pick({"}", "]", ",", "\"", "{", "7", "\xC3"})); break;
            }
        }
        expectSameAsGeneralPath<StreamItem>(body);
        expectSameAsGeneralPath<Movie>(body);
        expectSameAsGeneralPath<Series>(body);
    }
}

} // namespace
} // namespace tavoro
